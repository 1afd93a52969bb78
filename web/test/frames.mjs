// The frame of the hardest level in the browser beside its floor, in Debian's headless Chromium as a
// phone held upright (390x844 at 3 device pixels): the game's frame interval while the level plays,
// and that of a page which only clears a WebGL 2 canvas of the game's canvas size. Five rounds of
// each, taken in turns; prints the medians and their ratio, never asserts them (SwiftShader's figures
// are not a phone's, but their ratio to the floor is). The site is build-web/site or the folder given.
import { readFile } from 'node:fs/promises';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, openPhonePage, serveFolder, sleep, until } from './harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.argv[2] ?? join(here, '../../build-web/site'));
const levelTable = JSON.parse(await readFile(join(here, '../../assets/data/levels.json'), 'utf8'));
const kRounds = 5;
const kRoundMs = 3000;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The first level of the table's entry with the most pieces.
function hardestLevel() {
  const weight = (e) => e.rings.reduce((n, r) => n + r.maxTargetPieceNumber, 0);
  return Math.max(levelTable.reduce((a, b) => (weight(b) > weight(a) ? b : a)).minLevel, 1);
}

// Clears the whole canvas every animation frame and logs the intervals.
const clearingPage = (width, height) => `<!doctype html><body style="margin:0">
<canvas id="c" width="${width}" height="${height}" style="width:100vw;height:100vh;display:block"></canvas>
<script>
  const gl = document.getElementById('c').getContext('webgl2');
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

const server = await serveFolder(site);
const browser = await launchChromium();
try {
  const logs = [];
  const gamePage = await openPhonePage(browser, logs);
  await gamePage.goto(server.url);
  await until(() => gamePage.evaluate(() => !!window.spinshot && !!window.spinshotFrames), 'the game');
  const command = (line) => gamePage.evaluate((c) => window.spinshot(c), line);
  const hardest = hardestLevel();
  await command(`setpref TARNWICK_SAVED_LEVEL ${hardest}`);
  await command('load Ingame');
  await until(async () => { const s = await command('state'); return s.ingameState === 'Ingame_Playing' && s.level === hardest; },
              `level ${hardest}`);
  const size = await gamePage.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height]; });
  const floorPage = await openPhonePage(browser, logs);
  await floorPage.setContent(clearingPage(size[0], size[1]));

  const game = [], work = [], floor = [];
  for (let round = 0; round < kRounds; round++) {
    await gamePage.bringToFront();
    await gamePage.evaluate(() => { window.spinshotFrames.log = []; });
    await sleep(kRoundMs);
    const log = await gamePage.evaluate(() => window.spinshotFrames.log);
    game.push(median(log.map(([interval]) => interval).filter((v) => v > 0)));
    work.push(median(log.map(([, w]) => w)));
    await floorPage.bringToFront();
    await floorPage.evaluate(() => { window.intervals = []; });
    await sleep(kRoundMs);
    floor.push(median(await floorPage.evaluate(() => window.intervals)));
  }
  const [g, f, w] = [median(game), median(floor), median(work)];
  console.log(`timing: hardest level ${hardest} at ${size[0]}x${size[1]}: frame interval ${g.toFixed(1)} ms ` +
              `(work in the frame ${w.toFixed(1)} ms), clearing page ${f.toFixed(1)} ms: ${(g / f).toFixed(2)}x the floor ` +
              `(medians of ${kRounds} rounds: game ${game.map((v) => v.toFixed(1)).join(' ')}, floor ${floor.map((v) => v.toFixed(1)).join(' ')})`);
} finally {
  await browser.close();
  server.close();
}
