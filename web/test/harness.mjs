// What the browser tests share: a static server on 127.0.0.1, Debian's headless Chromium as a phone
// (390x844 CSS pixels at 3 device pixels each, touch, mobile), a PNG reader for screenshots, checks that
// count, and the download's sizes. Timings are printed by the tests, never asserted.
import { createServer } from 'node:http';
import { mkdtemp, readFile, readdir, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { existsSync } from 'node:fs';
import { extname, join, resolve, delimiter } from 'node:path';
import { gzipSync, inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';

// The wasm MIME type matters: the browser compiles a wasm file while it downloads only with it.
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.png': 'image/png',
  '.ttf': 'font/ttf', '.css': 'text/css',
};

// Serves the folder `root` on 127.0.0.1 at a free port; `override(path)` may answer a path with other
// bytes (a test's own settings). Resolves to { url, close }.

export const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// Polls `probe` until it answers something truthy; fails with `what` after `seconds` (a guard against a
// hung game, not a timing check).
export async function until(probe, what, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const answer = await probe();
    if (answer) return answer;
    if (Date.now() > end) throw new Error(`gave up waiting for ${what}`);
    await sleep(40);
  }
}

export async function serveFolder(root, override = () => null) {
  root = resolve(root);
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = resolve(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(root)) { res.writeHead(403).end(); return; }
    try {
      const body = override(path) ?? await readFile(file);
      res.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-store' });
      res.end(body);
    } catch { res.writeHead(404).end(); }
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

// A minimal PNG reader (8-bit RGB/RGBA, not interlaced: what Chromium writes).
export function decodePng(buf) {
  let pos = 8, width = 0, height = 0, channels = 0; const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString('latin1', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0); height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error('unsupported PNG');
      channels = { 2: 3, 6: 4 }[data[9]];
    } else if (type === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(idat)), stride = width * channels;
  const out = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? out[y * stride + x - channels] : 0, b = y ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y ? out[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      out[y * stride + x] = (line[x] + pred) & 255;
    }
  }
  return { width, height, pixel: (x, y) => [...out.subarray(y * stride + x * channels, y * stride + x * channels + 3)] };
}

// Passed and failed checks, each printed as it is made.
export class Checks {
  passes = 0;
  failures = 0;
  check(ok, what) {
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
    if (ok) this.passes++; else this.failures++;
    return ok;
  }
}

// Debian's Chromium: $CHROMIUM, else the first chromium on PATH (Playwright never downloads one here).
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    if (existsSync(join(dir, 'chromium'))) return join(dir, 'chromium');
  }
  return '/usr/bin/chromium';
}

const chromiumArgs = [
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader',   // WebGL 2 on the CPU: no GPU here
  // The closed network: no background fetches, or Chromium stalls on them.
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
];
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

export async function launchChromium() {
  return chromium.launch({ executablePath: findChromium(), args: chromiumArgs });
}

// Every console line and page error of `page` goes into `logs`.
export function logPage(page, logs) {
  page.on('console', (m) => logs.push(`[${m.type()}] ${m.text()}`));
  page.on('pageerror', (e) => logs.push(`[pageerror] ${e.message}`));
  return page;
}

// A new page in a phone held upright; every console line and page error goes into `logs`.
export async function openPhonePage(browser, logs) {
  const context = await browser.newContext(phone);
  return logPage(await context.newPage(), logs);
}

// A phone's browser of its own, with a profile on disk as a phone's is (the browser checks whether
// a site can be installed only there, never in a private window): { context, page, close }, the
// page's lines going into `logs`.
export async function launchPhone(logs) {
  const profile = await mkdtemp(join(tmpdir(), 'spinshot-phone-'));
  const context = await chromium.launchPersistentContext(profile, { executablePath: findChromium(), args: chromiumArgs, ...phone });
  const page = logPage(context.pages()[0] ?? await context.newPage(), logs);
  return { context, page, close: async () => { await context.close(); await rm(profile, { recursive: true, force: true }); } };
}

// Prints each .wasm, .data and .js file of `root` and their total, raw and gzip-compressed.
export async function printDownloadSize(root) {
  let rawTotal = 0, gzTotal = 0;
  for (const name of (await readdir(root)).filter((f) => /\.(wasm|data|js)$/.test(f)).sort()) {
    const body = await readFile(join(root, name)), gz = gzipSync(body, { level: 9 }).length;
    rawTotal += body.length; gzTotal += gz;
    console.log(`size: ${name} ${(body.length / 1024).toFixed(0)} KiB raw, ${(gz / 1024).toFixed(0)} KiB gzip`);
  }
  console.log(`size: total ${(rawTotal / 1024).toFixed(0)} KiB raw, ${(gzTotal / 1024).toFixed(0)} KiB gzip`);
}
