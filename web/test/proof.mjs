// Opens the browser proof (build-web/proof, or the folder given as first argument) in Debian's headless
// Chromium as a phone (390x844, touch, mobile), taps it, checks that the canvas colour changed and that
// the SQLite row written on the tap is still there after a reload (IDBFS). Prints timings and sizes;
// timings are never asserted. Exits non-zero if any check failed. PROOF_SCREENSHOT=FILE keeps the
// screenshot taken after the tap.
import { createServer } from 'node:http';
import { readFile, readdir, writeFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { extname, join, resolve, dirname, delimiter } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync, inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(process.argv[2] ?? join(here, '../../build-web/proof'));

// --- a static server on 127.0.0.1; the wasm MIME type matters for streaming compilation ---
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.png': 'image/png',
  '.ttf': 'font/ttf', '.css': 'text/css',
};
const server = createServer(async (req, res) => {
  const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  const file = resolve(join(root, path.endsWith('/') ? path + 'index.html' : path));
  if (!file.startsWith(root)) { res.writeHead(403).end(); return; }
  try {
    const body = await readFile(file);
    res.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-store' });
    res.end(body);
  } catch { res.writeHead(404).end(); }
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const url = `http://127.0.0.1:${server.address().port}/`;

// --- a minimal PNG reader (8-bit RGB/RGBA, not interlaced: what Chromium writes) ---
function decodePng(buf) {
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

let failures = 0, passes = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (ok) passes++; else failures++;
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    if (existsSync(join(dir, 'chromium'))) return join(dir, 'chromium');
  }
  return '/usr/bin/chromium';
}

const browser = await chromium.launch({
  executablePath: findChromium(),
  args: [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',   // WebGL 2 on the CPU: no GPU here
    // The closed network: no background fetches, or Chromium stalls on them.
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
  ],
});
const logs = [];
let pageState = async () => null;
try {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  pageState = () => page.evaluate(() => window.proofState ?? null).catch(() => null);
  page.on('console', (m) => logs.push(`[${m.type()}] ${m.text()}`));
  page.on('pageerror', (e) => logs.push(`[pageerror] ${e.message}`));

  const state = () => page.evaluate(() => window.proofState ?? null);
  // Frames are counted by the program; waiting for a later frame means the last change is on screen.
  const framesAfter = async (n) => page.waitForFunction((k) => (window.proofState?.frames ?? 0) > k, n, { timeout: 30000 });

  const started = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.proofState?.frames > 0 && window.proofState.dbOpen, null, { timeout: 60000 });
  const wallFirstFrame = Date.now() - started;
  const firstFrameMs = await page.evaluate(() => window.proofFirstFrameMs);
  await page.waitForFunction(() => window.proofState.frames > 3, null, { timeout: 30000 });
  const before = await state();
  console.log(`state: ${JSON.stringify(before)}`);
  check(/WebGL 2/.test(before.gl), `GL ES 3 context is WebGL 2 (${before.gl})`);
  check(before.errors.length === 0, `no errors at start ${JSON.stringify(before.errors)}`);
  const audioBefore = await page.evaluate(() => window.Module?.SDL2?.audioContext?.state ?? 'none');
  check(before.audio === 'open', `SDL2_mixer opened audio (audio context ${audioBefore} before any touch)`);
  check(before.json === 'parse_error caught', 'C++ exception caught (nlohmann-json)');
  check(before.ballY < 10, `Box2D world steps (ball at y=${before.ballY.toFixed(2)})`);

  // A pixel well below the text: the clear colour.
  const shot = async () => decodePng(await page.screenshot());
  const img1 = await shot();
  const px = [Math.floor(img1.width / 2), Math.floor(img1.height * 0.75)];
  const colour1 = img1.pixel(...px);

  const rowsBefore = before.savedRows;
  await page.touchscreen.tap(300, 600);
  await page.waitForFunction((t) => window.proofState.taps > t && !window.proofState.saving, before.taps, { timeout: 30000 });
  await framesAfter((await state()).frames + 2);
  const after = await state();
  const png2 = await page.screenshot();
  const colour2 = decodePng(png2).pixel(...px);
  if (process.env.PROOF_SCREENSHOT) await writeFile(process.env.PROOF_SCREENSHOT, png2);  // to look at
  console.log(`pixel at ${px}: before tap ${colour1}, after tap ${colour2}`);
  check(after.lastInput === 'finger', `the tap arrived as a touch (${after.lastInput})`);
  check(colour1.join() !== colour2.join(), 'the tap changed the clear colour');
  // Browsers start audio suspended; SDL2 resumes it on the first touch, as a phone requires.
  const audioState = await page.evaluate(() => window.Module?.SDL2?.audioContext?.state ?? 'none');
  check(after.beeps === 1 && audioState === 'running', `the tap played the WAV chunk (audio context ${audioState})`);
  check(after.savedRows === rowsBefore + 1, `the tap added a row (${rowsBefore} -> ${after.savedRows})`);

  await page.reload();
  await page.waitForFunction(() => window.proofState?.dbOpen, null, { timeout: 60000 });
  const reloaded = await state();
  check(reloaded.savedRows === after.savedRows, `the row survived the reload via IDBFS (${reloaded.savedRows} rows, journal ${reloaded.journalMode})`);
  check(reloaded.errors.length === 0, `no errors after reload ${JSON.stringify(reloaded.errors)}`);

  console.log(`timing: first frame at ${firstFrameMs.toFixed(0)} ms after navigation start (${wallFirstFrame} ms wall from goto, incl. IDBFS load)`);
  let rawTotal = 0, gzTotal = 0;
  for (const name of (await readdir(root)).filter((f) => /\.(wasm|data|js)$/.test(f)).sort()) {
    const body = await readFile(join(root, name)), gz = gzipSync(body, { level: 9 }).length;
    rawTotal += body.length; gzTotal += gz;
    console.log(`size: ${name} ${(body.length / 1024).toFixed(0)} KiB raw, ${(gz / 1024).toFixed(0)} KiB gzip`);
  }
  console.log(`size: total ${(rawTotal / 1024).toFixed(0)} KiB raw, ${(gzTotal / 1024).toFixed(0)} KiB gzip`);
  if (failures) console.log(logs.join('\n'));
} catch (e) {
  failures++;
  console.log(`FAIL ${e.message.split('\n')[0]}`);
  console.log(`page state: ${JSON.stringify(await pageState())}`);
  console.log(logs.join('\n'));
} finally {
  await browser.close();
  server.close();
}
console.log(`proof: ${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
