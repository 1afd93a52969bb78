// Opens the browser proof (build-web/proof, or the folder given as first argument) in Debian's headless
// Chromium as a phone (390x844, touch, mobile), taps it, checks that the canvas colour changed and that
// the SQLite row written on the tap is still there after a reload (IDBFS). Prints timings and sizes;
// timings are never asserted. Exits non-zero if any check failed. PROOF_SCREENSHOT=FILE keeps the
// screenshot taken after the tap.
import { writeFile } from 'node:fs/promises';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Checks, decodePng, launchChromium, openPhonePage, printDownloadSize, serveFolder } from './harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(process.argv[2] ?? join(here, '../../build-web/proof'));
const server = await serveFolder(root);
const url = server.url;
const checks = new Checks();
const check = (ok, what) => checks.check(ok, what);
const browser = await launchChromium();
const logs = [];
let pageState = async () => null;
try {
  const page = await openPhonePage(browser, logs);
  pageState = () => page.evaluate(() => window.proofState ?? null).catch(() => null);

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
  await printDownloadSize(root);
  if (checks.failures) console.log(logs.join('\n'));
} catch (e) {
  checks.failures++;
  console.log(`FAIL ${e.message.split('\n')[0]}`);
  console.log(`page state: ${JSON.stringify(await pageState())}`);
  console.log(logs.join('\n'));
} finally {
  await browser.close();
  server.close();
}
console.log(`proof: ${checks.passes} passed, ${checks.failures} failed`);
process.exit(checks.failures ? 1 : 0);
