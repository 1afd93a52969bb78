// The frame of the hardest level in the browser beside its floor, in Debian's headless Chromium as a
// phone held upright (390x844 at 3 device pixels): the game's frame interval while the level plays,
// and that of a page which only clears a WebGL 2 canvas (the game's context attributes) of the size
// the game draws, laid out at the game's size. The game runs twice: with the shipped settings (their
// pixel-density cap) and with a cap at the phone's own density (every device pixel drawn); each has
// its clearing page at its own size. Five rounds of the four pages, taken in turns, one page drawing
// at a time; prints the medians and their ratios, never asserts them (SwiftShader's figures are not a
// phone's, but their ratio to the floor is). The site is build-web/site or the folder given.
import { readFile } from 'node:fs/promises';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, openPhonePage, serveFolder, sleep, until } from './harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.argv[2] ?? join(here, '../../build-web/site'));
const levelTable = JSON.parse(await readFile(join(here, '../../assets/data/levels.json'), 'utf8'));
const shippedSettings = JSON.parse(await readFile(join(site, 'settings.json'), 'utf8'));
const kRounds = 5;
const kRoundMs = 3000;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The first level of the table's entry with the most pieces.
function hardestLevel() {
  const weight = (e) => e.rings.reduce((n, r) => n + r.maxTargetPieceNumber, 0);
  return Math.max(levelTable.reduce((a, b) => (weight(b) > weight(a) ? b : a)).minLevel, 1);
}

// Clears the whole canvas every animation frame and logs the intervals.
const clearingPage = ({ width, height, cssWidth, cssHeight, attributes }) => `<!doctype html>
<body style="margin:0;display:flex;align-items:center;justify-content:center;height:100vh">
<canvas id="c" width="${width}" height="${height}" style="width:${cssWidth}px;height:${cssHeight}px;display:block"></canvas>
<script>
  const gl = document.getElementById('c').getContext('webgl2', ${JSON.stringify(attributes)});
  window.intervals = [];
  let last = -1;
  function frame(now) {
    if (last >= 0) window.intervals.push(now - last);
    last = now;
    gl.clearColor(0.2, 0.4, 0.26, 1);
    gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
    requestAnimationFrame(frame);
  }
  requestAnimationFrame(frame);
</script>`;

// The pages share the browser's one GPU process, which would draw them all in turn: a page waiting for
// its turn keeps its animation frames (its requestAnimationFrame holds the callbacks until it resumes),
// and neither draws nor knows it waited but for one long interval.
const holdFrames = (page) => page.evaluate(() => {
  window.heldFrames = [];
  window.ownRequestAnimationFrame ??= window.requestAnimationFrame;
  window.requestAnimationFrame = (callback) => window.heldFrames.push(callback);
});
const resumeFrames = (page) => page.evaluate(() => {
  window.requestAnimationFrame = window.ownRequestAnimationFrame;
  window.heldFrames.forEach((callback) => window.requestAnimationFrame(callback));
});

// The game at the hardest level, its page from `url`: { page, size, cssSize, attributes, intervals() }.
async function openGame(browser, url, level, logs) {
  const page = await openPhonePage(browser, logs);
  await page.goto(url);
  await until(() => page.evaluate(() => !!window.spinshot && !!window.spinshotFrames), 'the game');
  const command = (line) => page.evaluate((c) => window.spinshot(c), line);
  await command(`setpref TARNWICK_SAVED_LEVEL ${level}`);
  await command('load Ingame');
  const playing = async () => { const s = await command('state'); return s.ingameState === 'Ingame_Playing' && s.level === level && !s.paused; };
  await until(playing, `level ${level}`);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    const { alpha, depth, stencil, antialias, premultipliedAlpha, preserveDrawingBuffer } = c.getContext('webgl2').getContextAttributes();
    return { width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height,
             attributes: { alpha, depth, stencil, antialias, premultipliedAlpha, preserveDrawingBuffer } };
  });
  return {
    page, canvas,
    reset: () => page.evaluate(() => { window.spinshotFrames.log = []; }),
    // The first interval is the wait for the page's turn.
    measure: async () => {
      if (!(await playing())) throw new Error(`level ${level} stopped playing`);
      const log = (await page.evaluate(() => window.spinshotFrames.log)).slice(1);
      return { interval: median(log.map(([interval]) => interval)), work: median(log.map(([, work]) => work)) };
    },
  };
}

async function openFloor(browser, canvas, logs) {
  const page = await openPhonePage(browser, logs);
  await page.setContent(clearingPage(canvas));
  return {
    page, canvas,
    reset: () => page.evaluate(() => { window.intervals = []; }),
    measure: async () => ({ interval: median((await page.evaluate(() => window.intervals)).slice(1)) }),
  };
}

const deviceDensity = 3;  // the phone's (harness.mjs)
const shipped = await serveFolder(site);
const everyPixel = await serveFolder(site, (path) => (path === '/settings.json'
  ? JSON.stringify({ ...shippedSettings, page: { ...shippedSettings.page, pixelDensityCap: deviceDensity } }) : null));
const browser = await launchChromium();
try {
  const logs = [];
  const hardest = hardestLevel();
  const capped = await openGame(browser, shipped.url, hardest, logs);
  const full = await openGame(browser, everyPixel.url, hardest, logs);
  const cappedFloor = await openFloor(browser, capped.canvas, logs);
  const fullFloor = await openFloor(browser, full.canvas, logs);
  const pages = [capped, cappedFloor, full, fullFloor];
  for (const p of pages) p.rounds = [];
  for (const p of pages) await holdFrames(p.page);
  for (let round = 0; round < kRounds; round++) {
    for (const p of pages) {
      await p.reset();
      await resumeFrames(p.page);
      await sleep(kRoundMs);
      await holdFrames(p.page);
      p.rounds.push(await p.measure());
    }
  }
  const interval = (p) => median(p.rounds.map((r) => r.interval));
  const work = (p) => median(p.rounds.map((r) => r.work));
  const size = (p) => `${p.canvas.width}x${p.canvas.height}`;
  const each = (p) => p.rounds.map((r) => r.interval.toFixed(1)).join(' ');
  const ratio = (game, floor) => `${(interval(game) / interval(floor)).toFixed(2)}x`;
  const cap = shippedSettings.page?.pixelDensityCap;
  for (const [name, game, floor] of [[`the shipped cap (${cap})`, capped, cappedFloor], ['no cap', full, fullFloor]]) {
    console.log(`timing: hardest level ${hardest} at ${name}, ${size(game)}: frame interval ${interval(game).toFixed(1)} ms ` +
                `(work in the frame ${work(game).toFixed(1)} ms), clearing page at ${size(floor)} ${interval(floor).toFixed(1)} ms: ` +
                `${ratio(game, floor)} the floor (medians of ${kRounds} rounds: game ${each(game)}, floor ${each(floor)})`);
  }
  console.log(`timing: the game at the shipped cap is ${ratio(capped, fullFloor)} the floor of every device pixel (${size(fullFloor)})`);
} finally {
  await browser.close();
  shipped.close();
  everyPixel.close();
}
