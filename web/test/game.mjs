// The browser build end to end (build-web/site, or the folder given as first argument), in Debian's
// headless Chromium as a phone held upright (390x844, touch), everything by touch on the canvas: the
// game opens on the home screen; the first touch unlocks the sound; the environment list starts a
// level whose first touch fires exactly one bullet; the level is played to its win (the page's
// window.spinshot('aim') says when the barrel is in line and which side turns the gun); the coins are
// claimed and the picture shared; every commit reaches IndexedDB; a hidden tab pauses the game; back
// home, a name typed on the phone's keyboard goes onto the board of the real leaderboard service;
// after a reload the level, the coins and the name are still there and the next level is level 2;
// screenshots are checked by colour; the game's HTTP client is tried across origins; a wide window
// gets an upright column.
//
// Prints the download size, the time to the first frame and the frame times of the hardest level;
// timings are never asserted. Exits non-zero if any check failed. GAME_SCREENSHOTS=FOLDER keeps the
// screenshots it takes; SPINSHOT_LEADERBOARD names the service's program (the native build's).
import { spawn, spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtemp, readFile, rm, writeFile, mkdir } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Checks, decodePng, launchChromium, openPhonePage, printDownloadSize, serveFolder } from './harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.argv[2] ?? join(here, '../../build-web/site'));
const levelTable = JSON.parse(await readFile(join(here, '../../assets/data/levels.json'), 'utf8'));
const shotsFolder = process.env.GAME_SCREENSHOTS;
const leaderboardProgram = process.env.SPINSHOT_LEADERBOARD ?? join(here, '../../build/server/spinshot-leaderboard');
const checks = new Checks();
const check = (ok, what) => checks.check(ok, what);
const logs = [];

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// Polls `probe` until it answers something truthy; fails with `what` after `seconds` (a guard against a
// hung game, not a timing check).
async function until(probe, what, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const answer = await probe();
    if (answer) return answer;
    if (Date.now() > end) throw new Error(`gave up waiting for ${what}`);
    await sleep(40);
  }
}

// The game seen through the page: commands of the scripted driver, the canvas, touches on it.
class GamePage {
  constructor(page) { this.page = page; }

  command(line) { return this.page.evaluate((c) => (window.spinshot ? window.spinshot(c) : null), line); }
  state() { return this.command('state'); }
  frames() { return this.page.evaluate(() => window.spinshotFrames ?? null); }
  storage() { return this.page.evaluate(() => window.spinshotStorage ?? null); }
  audioState() { return this.page.evaluate(() => window.Module?.SDL2?.audioContext?.state ?? 'none'); }
  canvasRect() {
    return this.page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
  }

  // Touches the canvas at a point of the game's screen given as fractions of it, origin bottom left.
  async touch(x, y) {
    const r = await this.canvasRect();
    await this.page.touchscreen.tap(r.left + x * r.width, r.top + (1 - y) * r.height);
  }

  // The element at PATH once it is shown: active, grown to its size, its middle on the screen (and
  // interactable, for a button); null until then.
  async shown(path) {
    const b = await this.command(`get ${path}`);
    if (!b?.ok || !b.activeInHierarchy || b.interactable === false || b.localScale[0] < 0.95) return null;
    const { display } = await this.state();
    const [x, y, w, h] = b.screenRect;
    const onScreen = x + w / 2 > 0 && x + w / 2 < display[0] && y + h / 2 > 0 && y + h / 2 < display[1];
    return onScreen ? b : null;
  }

  // Waits for the element (a button, a text field) at PATH to be shown and at rest, then touches its
  // centre.
  async touchButton(path) {
    await until(() => this.shown(path), `the element ${path}`);
    const button = await this.settled(path);
    const { display } = await this.state();
    const [x, y, w, h] = button.screenRect;
    await this.touch((x + w / 2) / display[0], (y + h / 2) / display[1]);
  }

  // The object at PATH once it has stopped moving on the screen (its tweens have ended).
  async settled(path) {
    let last = null;
    return until(async () => {
      const now = await this.command(`get ${path}`);
      const still = now.ok && last && now.screenRect.join() === last.screenRect.join();
      last = now;
      if (!still) await sleep(150);
      return still && now;
    }, `${path} to come to rest`);
  }

  // A screenshot of the page, with `at(x, y)`: the colour at a point of the game's screen in pixels
  // (origin bottom left, as the driver's screen rectangles), wherever the canvas sits in the page.
  async screenshot(name) {
    const png = await this.page.screenshot();
    if (shotsFolder) {
      await mkdir(shotsFolder, { recursive: true });
      await writeFile(join(shotsFolder, `${name}.png`), png);
    }
    const shot = decodePng(png);
    const r = await this.canvasRect();
    const { display } = await this.state();
    const perPoint = shot.width / (await this.page.evaluate(() => window.innerWidth));
    shot.at = (x, y) => shot.pixel(Math.round((r.left + (x / display[0]) * r.width) * perPoint),
                                   Math.round((r.top + (1 - y / display[1]) * r.height) * perPoint));
    return shot;
  }

  // From the home screen: the settings' buttons fold out, one of them opens the ranking screen.
  async openLeaderboard() {
    await this.touchButton('settingBtnTrans');
    await this.touchButton('leaderboardBtnTrans');
  }

  // Pretends the tab went to the background (or came back): the browser's visibilitychange.
  setHidden(hidden) {
    return this.page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
  }
}

const firstEnvironment = 'EnvironmentItem-FOREST';  // the one a new player has
const homeBar = 'HomeViewController/topBarTrans';
const playingBar = 'PlayingViewController/topBarTrans';
const playerName = 'Web Tester';

const playing = (s) => s.ingameState === 'Ingame_Playing' && s.playerState === 'Player_Living';

// Plays the level on screen by touch until it ends: fires when the barrel has stayed in line for two
// looks in a row (the rings turn on meanwhile), and kicks the gun towards the next piece; when nothing
// comes into line for a while it turns the gun anyway. A revive offer is declined. Returns the state
// at the end.
async function playByTouch(game) {
  let lastTap = 0, inLineSince = 0;
  for (;;) {
    const s = await game.state();
    if (s.ingameState === 'Ingame_CompletedLevel' || s.ingameState === 'Ingame_GameOver') return s;
    if (s.ingameState === 'Ingame_Revive') {
      await game.touchButton('closeReviveViewBtnTrans');
      await until(async () => (await game.state()).ingameState !== 'Ingame_Revive', 'the revive offer to close');
      continue;
    }
    if (!playing(s) || s.bullets <= 0) { await sleep(40); continue; }
    const aim = await game.command('aim');
    const now = Date.now();
    inLineSince = aim.onTarget ? inLineSince || now : 0;
    const steady = inLineSince && now - inLineSince >= 80;
    if (now - lastTap >= 250 && (steady || now - lastTap > 2500)) {
      await game.touch(aim.side === 'right' ? 0.75 : 0.25, 0.45);
      lastTap = Date.now();
      inLineSince = 0;
    } else {
      await sleep(15);
    }
  }
}

// Plays attempts from the result screen's play button until one is won (at most `attempts`).
async function winALevel(game, attempts) {
  for (let attempt = 1; attempt <= attempts; attempt++) {
    await until(async () => playing(await game.state()), 'a level to start');
    const end = await playByTouch(game);
    console.log(`attempt ${attempt}: level ${end.level} ${end.ingameState === 'Ingame_CompletedLevel' ? 'won' : 'lost'}, ` +
                `${end.piecesDestroyed}/${end.piecesPlaced} pieces, ${end.collectedCoins} coins`);
    if (end.ingameState === 'Ingame_CompletedLevel') return end;
    await game.touchButton('playBtnTrans');
  }
  throw new Error(`no win in ${attempts} attempts`);
}

function near(rgb, want, tolerance = 24) {
  return rgb.every((c, i) => Math.abs(c - want[i]) <= tolerance);
}
const rgbOf = (c) => c.map((v) => Math.round(v * 255));

// The entry of the level table with the most rings and pieces, and a level it covers.
function hardestLevel() {
  const weight = (e) => e.rings.reduce((n, r) => n + r.maxTargetPieceNumber, 0);
  const entry = levelTable.reduce((a, b) => (weight(b) > weight(a) ? b : a));
  return Math.max(entry.minLevel, 1);
}

function frameFigures(log) {
  const sorted = (values) => [...values].sort((a, b) => a - b);
  const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;
  const intervals = sorted(log.map(([interval]) => interval).filter((v) => v > 0));
  const work = sorted(log.map(([, w]) => w));
  const p = (values, q) => values[Math.min(values.length - 1, Math.floor(q * values.length))];
  return `${log.length} frames: interval mean ${mean(intervals).toFixed(1)} ms (median ${p(intervals, 0.5).toFixed(1)}, ` +
         `95th ${p(intervals, 0.95).toFixed(1)}), work in the frame mean ${mean(work).toFixed(1)} ms (95th ${p(work, 0.95).toFixed(1)})`;
}

// A stand-in for a service on another origin, as the leaderboard is: answers, errors, refusals and
// silences for the game's HTTP client. CORS headers name the page's origin except on /private.
async function serveStandIn(pageOrigin) {
  const routes = {
    '/hello': (res, cors) => { res.writeHead(200, cors); res.end('hello there'); },
    '/missing': (res, cors) => { res.writeHead(404, cors); res.end('no such board'); },
    '/private': (res) => { res.writeHead(200); res.end('not for other origins'); },
    '/large': (res, cors) => { res.writeHead(200, cors); res.end('x'.repeat(10000)); },
    // Headers and a little of the body, never the rest. Not to be sniffed: Chromium holds back the
    // headers of a text answer until it has seen enough of the body to tell its type.
    '/stall': (res, cors) => { res.writeHead(200, { ...cors, 'X-Content-Type-Options': 'nosniff' }); res.write('half an ans'); },
    '/silent': () => {},                                                              // never answers
  };
  const server = createServer((req, res) => {
    const route = routes[new URL(req.url, 'http://x').pathname];
    if (route) route(res, { 'Access-Control-Allow-Origin': pageOrigin, 'Content-Type': 'text/plain' });
    else res.writeHead(404).end();
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return { origin: `http://127.0.0.1:${server.address().port}`, close: () => { server.closeAllConnections(); server.close(); } };
}

// The real leaderboard service (the native build's), on a free port with a store of its own holding the
// board of `codes`, allowing the page's origin. Resolves to { baseUrl, probeUrl, close }.
async function startLeaderboard(pageOrigin, codes) {
  const folder = await mkdtemp(join(tmpdir(), 'spinshot-web-board-'));
  const store = `sqlite:${join(folder, 'board.db')}`;
  const board = spawnSync(leaderboardProgram, ['new-board', '--store', store, '--codes', '-'],
                          { input: `${codes.writeCode}\n${codes.readCode}\n` });
  if (board.status !== 0) throw new Error(`new-board failed: ${board.stderr}`);
  const service = spawn(leaderboardProgram, ['serve', '--store', store, '--listen', '127.0.0.1:0',
                                             '--cors-origin', pageOrigin, '--log', 'failures'],
                        { stdio: ['ignore', 'pipe', 'inherit'] });
  const address = await new Promise((ok, fail) => {
    service.stdout.on('data', (d) => { const m = /listening on (http:\/\/[^/\s]+\/)/.exec(d); if (m) ok(m[1]); });
    service.on('exit', (code) => fail(new Error(`the leaderboard service ended (${code})`)));
  });
  return {
    baseUrl: `${address}lb/`, probeUrl: address,
    close: async () => { service.kill('SIGTERM'); await rm(folder, { recursive: true, force: true }); },
  };
}

// The shipped settings with short HTTP limits, so that a time-out is seen within seconds, and the
// leaderboard where this test runs it.
const testSettings = JSON.parse(await readFile(join(site, 'settings.json'), 'utf8'));
testSettings.http = { connectTimeoutSeconds: 2, totalTimeoutSeconds: 3, maxBodyBytes: 4096 };
const server = await serveFolder(site, (path) => (path === '/settings.json' ? JSON.stringify(testSettings) : null));
const pageOrigin = server.url.replace(/\/$/, '');
const standIn = await serveStandIn(pageOrigin);
const leaderboard = await startLeaderboard(pageOrigin, testSettings.leaderboard);
Object.assign(testSettings.leaderboard, { baseUrl: leaderboard.baseUrl, probeUrl: leaderboard.probeUrl });
const browser = await launchChromium();
let game = null;
try {
  const page = await openPhonePage(browser, logs);
  game = new GamePage(page);

  // --- the first frame: the home screen --------------------------------------------------------------
  // Waited for in the log: every look into the page (page.evaluate) counts as a user's gesture for
  // the browser, which would let the sound start before the first touch.
  const firstFrame = new Promise((ok) => page.on('console', (m) => m.text().includes('First frame drawn') && ok()));
  const wallStart = Date.now();
  await page.goto(server.url);
  await Promise.race([firstFrame, sleep(60000).then(() => { throw new Error('gave up waiting for the first frame'); })]);
  const wallFirstFrame = Date.now() - wallStart;
  const audioBefore = await game.audioState();
  const firstFrames = await game.frames();
  const home = await until(async () => { const s = await game.state(); return s?.scene === 'Home' && s; }, 'the home screen');
  console.log(`state: ${JSON.stringify(home)}`);
  check(home.totalCoins === 0, `the game opens on the home screen of a new player (${home.scene}, ${home.totalCoins} coins)`);
  // 9:16, the screens' own shape, across the phone's width and in the middle of its height.
  const r = await game.canvasRect();
  check(r.left === 0 && r.width === 390 && Math.abs(r.height - 390 * 16 / 9) < 1 && Math.abs(r.top + r.height / 2 - 422) < 1,
        `upright on the phone, 9:16 across its width (${JSON.stringify(r)})`);
  check(home.display[0] === 1170 && Math.abs(home.display[1] - 2080) <= 1, `drawn at the screen's own density (${home.display})`);

  // --- the first touch unlocks the sound; the level's first touch fires one bullet ---------------------
  check(audioBefore === 'suspended', `sound waits for a gesture (audio context ${audioBefore} before any touch)`);
  await game.touchButton('HomeViewController/playButtonTrans');
  const audioAfter = await until(async () => { const a = await game.audioState(); return a !== 'suspended' && a; }, 'the sound to start', 10)
    .catch(() => 'suspended');
  check(audioAfter === 'running', `the first touch unlocked the sound (audio context ${audioAfter})`);
  await game.touchButton(`${firstEnvironment}/SelectBtn`);
  const start = await until(async () => { const s = await game.state(); return playing(s) && s; }, 'the first level');
  check(start.scene === 'Ingame' && start.level === 1, `the environment list starts level 1 (${start.scene}, level ${start.level})`);
  await game.touch(0.75, 0.45);
  const afterTouch = await until(async () => { const s = await game.state(); return s.bullets !== start.bullets && s; }, 'the first shot');
  await sleep(300);  // a second bullet would have been fired by now
  const settled = await game.state();
  check(afterTouch.bullets === start.bullets - 1 && settled.bullets === start.bullets - 1,
        `the level's first touch fired exactly one bullet (${start.bullets} -> ${settled.bullets})`);

  // --- a level won by touch, its coins claimed by touch ---------------------------------------------
  const won = await winALevel(game, 6);
  check(won.piecesDestroyed === won.piecesPlaced, `every piece destroyed (${won.piecesDestroyed}/${won.piecesPlaced})`);
  const track = await game.command(`get ${playingBar}/ProgressTrack/levelProgressFilterImg`);  // in this frame
  const winShot = await game.screenshot('won');
  await game.touchButton('ClaimBtn');
  const coins = won.totalCoins + won.collectedCoins;
  const claimed = await until(async () => { const s = await game.state(); return s.totalCoins === coins && s; }, `${coins} coins in the total`);
  check(claimed.totalCoins === coins, `the claim added the level's ${won.collectedCoins} coins (total ${claimed.totalCoins})`);
  const prefs = (await game.command('prefs')).prefs;
  check(prefs.TARNWICK_SAVED_LEVEL === 2 && prefs.TOTALCOINS === coins, `saved level ${prefs.TARNWICK_SAVED_LEVEL} and ${prefs.TOTALCOINS} coins`);
  // Every commit asks for a copy of the save to IndexedDB; wait until the copies hold them all. The
  // claim's commit comes at the end of its frame, or half a second after the write at the latest.
  await sleep(1000);
  const committed = await until(async () => { const s = await game.storage(); return s.requested > 0 && s; }, 'a commit');
  const stored = await until(async () => { const s = await game.storage(); return s.stored >= committed.requested && s; }, 'the save to reach IndexedDB');
  check(stored.persistent && stored.stored >= committed.requested,
        `every commit reached IndexedDB (${stored.stored} of ${stored.requested} copies asked for)`);

  await game.touchButton('shareBtnTrans');
  const shared = await until(() => logs.find((l) => l.includes('Share:')), 'the share', 10).catch(() => null);
  check(shared !== null, `the share button reached the browser (${shared})`);

  // --- a hidden tab pauses -------------------------------------------------------------------------
  await game.setHidden(true);
  const hidden = await game.state();
  await game.setHidden(false);
  const shown = await until(async () => { const s = await game.state(); return !s.paused && s; }, 'the game to go on');
  check(hidden.paused && !shown.paused, `a hidden tab pauses the game, showing it again resumes (${hidden.paused}, ${shown.paused})`);

  // --- home, and the leaderboard: a name typed on the phone's keyboard, the level on the board --------
  await game.touchButton('homeBtnTrans');
  await until(async () => (await game.state()).scene === 'Home', 'the home screen');
  const homeLevel = await until(async () => { const l = await game.command(`get ${homeBar}/currentLevelTxt`); return l.text === 'LEVEL: 2' && l; }, 'the home level', 10)
    .catch(async () => game.command(`get ${homeBar}/currentLevelTxt`));
  check(homeLevel.text === 'LEVEL: 2', `home says ${JSON.stringify(homeLevel.text)}`);
  await game.openLeaderboard();
  await game.touchButton('usernameInputField');  // shown once the probe has answered
  const keyboardUp = await until(() => page.evaluate(() => document.activeElement === window.spinshotKeyboard.box), 'the phone keyboard', 10)
    .catch(() => false);
  check(keyboardUp, 'touching the name field brings up the phone\'s keyboard (the page\'s text box has the focus)');
  await page.keyboard.type('Web Testerr');
  await page.keyboard.press('Backspace');
  const typed = await until(async () => { const f = await game.command('get usernameInputField/Text'); return f.text === playerName && f; }, 'the typed name', 10)
    .catch(async () => game.command('get usernameInputField/Text'));
  check(typed.text === playerName, `the keyboard typed into the field, each key once (${JSON.stringify(typed.text)})`);
  await game.touchButton('ConfirmBtn');
  const rankingUrl = `${leaderboard.baseUrl}${testSettings.leaderboard.readCode}/pipe`;
  const ranking = await until(async () => { const t = await (await fetch(rankingUrl)).text(); return t.includes(playerName) && t; },
                              'the name on the service', 20).catch(() => '');
  check(ranking.startsWith(`${playerName}|2`), `the service keeps the name with level 2 (${JSON.stringify(ranking)})`);
  await game.touchButton('LeaderboardCloseBtn');
  await game.openLeaderboard();  // again, now with a name
  const own = await until(async () => {
    const line = await game.command('get localUsernameTxt');
    return line.activeInHierarchy && line.text === `1. ${playerName}` && line;
  }, 'the player on the board', 20).catch(async () => game.command('get localUsernameTxt'));
  const ownLevel = await game.command('get localLevelTxt');
  check(own.text === `1. ${playerName}` && ownLevel.text === 'Level: 2',
        `the board shows the player's own line (${JSON.stringify(own.text)}, ${JSON.stringify(ownLevel.text)})`);
  check(!logs.some((l) => l.includes(testSettings.leaderboard.writeCode)), 'the write code is in no line of the page\'s log');
  await game.screenshot('leaderboard');
  await game.touchButton('LeaderboardCloseBtn');

  // --- a reload keeps the level, the coins and the name --------------------------------------------
  await page.reload();
  const reloaded = await until(async () => { const s = await game.state(); return s?.scene === 'Home' && s; }, 'the home screen after the reload');
  const savedAfter = (await game.command('prefs')).prefs;
  check(savedAfter.TARNWICK_SAVED_LEVEL === 2 && reloaded.totalCoins === coins && savedAfter.TARNWICK_SAVED_USER_NAME === playerName,
        `after the reload: level ${savedAfter.TARNWICK_SAVED_LEVEL}, ${reloaded.totalCoins} coins, ${JSON.stringify(savedAfter.TARNWICK_SAVED_USER_NAME)}`);
  await game.touchButton('HomeViewController/playButtonTrans');
  await game.touchButton(`${firstEnvironment}/SelectBtn`);
  const second = await until(async () => { const s = await game.state(); return playing(s) && s; }, 'the next level');
  const label = await game.command(`get ${playingBar}/currentLevelTxt`);
  check(second.level === 2 && label.text === 'LEVEL: 2', `the next level is level 2 (${JSON.stringify(label.text)})`);

  // --- the screenshots by colour -------------------------------------------------------------------
  // The won level's frame: the top bar's track filled with the progress colour to its right end.
  if (track.ok) {
    const [x, y, w, h] = track.screenRect;
    const colour = winShot.at(x + w * 0.95, y + h / 2);
    check(near(colour, rgbOf(track.color)), `the won level's progress bar is full (${colour} against ${rgbOf(track.color)})`);
  } else {
    check(false, `no progress bar to look at (${track.error})`);
  }
  // The next level's frame once its bars have come to rest: an empty track, in the track's colour.
  const emptyTrack = await game.settled(`${playingBar}/ProgressTrack`);
  await game.settled('bulletViewTrans');
  const playShot = await game.screenshot('next-level');
  const [tx, ty, tw, th] = emptyTrack.screenRect;
  const trackColour = playShot.at(tx + tw * 0.95, ty + th / 2);
  check(near(trackColour, rgbOf(emptyTrack.color)), `the new level's progress bar is empty (${trackColour} against ${rgbOf(emptyTrack.color)})`);
  const distinct = new Set();
  for (let y = 0; y < playShot.height; y += 97) for (let x = 0; x < playShot.width; x += 89) distinct.add(playShot.pixel(x, y).join());
  check(distinct.size > 20, `the next level is drawn in full (${distinct.size} colours sampled)`);

  // --- HTTP through the browser's fetch, across origins ---------------------------------------------
  const fetched = async (url) => {
    await game.command(`http ${url}`);
    return until(async () => { const r = await game.command('http'); return r.done && r; }, `the answer from ${url}`, 20);
  };
  const hello = await fetched(`${standIn.origin}/hello`);
  check(hello.kind === 'success' && hello.status === 200 && hello.body === 'hello there', `an allowed origin gets the answer (${JSON.stringify(hello)})`);
  const missing = await fetched(`${standIn.origin}/missing`);
  check(missing.kind === 'http-error' && missing.status === 404 && missing.body === 'no such board', `an error status keeps its body (${JSON.stringify(missing)})`);
  const refused = await fetched(`${standIn.origin}/private`);
  check(refused.kind === 'network-error' && !refused.error.includes('/private'), `a service that does not allow the origin is a network error (${refused.error})`);
  const large = await fetched(`${standIn.origin}/large`);
  check(large.kind === 'network-error' && large.error.includes('4096'), `a body over the cap fails (${large.error})`);
  const stalled = await fetched(`${standIn.origin}/stall`);
  check(stalled.kind === 'network-error' && stalled.error.includes('3 s'), `a stalled answer ends at the total time-out (${stalled.error})`);
  const silent = await fetched(`${standIn.origin}/silent`);
  check(silent.kind === 'network-error' && silent.error.includes('2 s'), `a silent service ends at the connect time-out (${silent.error})`);

  // --- the hardest level's frame times -------------------------------------------------------------
  const hardest = hardestLevel();
  await game.command(`setpref TARNWICK_SAVED_LEVEL ${hardest}`);
  await game.command('load Ingame');
  const hard = await until(async () => { const s = await game.state(); return playing(s) && s.level === hardest && s; }, `level ${hardest}`);
  await page.evaluate(() => { window.spinshotFrames.log = []; });
  const measureEnd = Date.now() + 4000;
  while (Date.now() < measureEnd) {  // bullets in flight and pieces bursting, as in play
    await game.touch(Math.random() < 0.5 ? 0.25 : 0.75, 0.45);
    await sleep(300);
  }
  const hardFrames = (await game.frames()).log;
  await game.screenshot('hardest');
  console.log(`timing: hardest level ${hardest} (${hard.piecesPlaced} pieces): ${frameFigures(hardFrames)}`);

  // --- a wide window gets an upright column --------------------------------------------------------
  await page.setViewportSize({ width: 1280, height: 720 });
  const column = await until(async () => { const c = await game.canvasRect(); return c.width < 500 && c; }, 'the canvas to follow the window');
  const resized = await until(async () => { const s = await game.state(); return s.display[1] === Math.round(720 * 3) && s; }, 'the game to take the new size', 10)
    .catch(async () => game.state());
  check(Math.abs(column.width - 720 * 0.5625) < 1 && Math.abs(column.left + column.width / 2 - 640) < 1,
        `a wide window shows an upright column in the middle (${JSON.stringify(column)}, drawn at ${resized.display})`);

  console.log(`timing: first frame at ${firstFrames.firstMs.toFixed(0)} ms after navigation start (${wallFirstFrame} ms wall from goto)`);
  await printDownloadSize(site);
  // The stand-in's refusals are the browser's own console errors, on purpose.
  const errors = logs.filter((l) => /^\[(error|pageerror)\]/.test(l) && !/Failed to load resource|CORS policy/.test(l));
  check(errors.length === 0, `no errors on the page ${JSON.stringify(errors)}`);
  if (checks.failures) console.log(logs.join('\n'));
} catch (e) {
  checks.failures++;
  console.log(`FAIL ${e.message.split('\n')[0]}`);
  if (game) {
    console.log(`state: ${JSON.stringify(await game.state().catch(() => null))}`);
    await game.screenshot('failure').catch(() => null);
  }
  console.log(logs.join('\n'));
} finally {
  await browser.close();
  server.close();
  standIn.close();
  await leaderboard.close();
}
console.log(`game: ${checks.passes} passed, ${checks.failures} failed`);
process.exit(checks.failures ? 1 : 0);
