// The browser build end to end (build-web/site, or the folder given as first argument; the program it
// was made of, build-web/program, or the second), served by nginx as a deployment serves it, with the
// real leaderboard service behind the page's own server, in Debian's headless Chromium as a phone held
// upright (390x844, touch), everything by touch on the canvas: the loading bar and the files sent
// compressed with their types and lifetimes; the game opens on the home screen; the first touch
// unlocks the sound and takes the whole screen; the environment list starts a level whose first touch
// fires exactly one bullet; the level is played to its win (the page's window.spinshot('aim') says
// when the barrel is in line and which side turns the gun); the coins are claimed and the picture
// shared; every commit reaches IndexedDB; a hidden tab pauses the game; back home, a name typed on the
// phone's keyboard goes onto the board; after a reload the level, the coins and the name are still
// there and the next level is level 2; screenshots are checked by colour; the game's HTTP client is
// tried across origins; the service worker's cache and Chromium's installability check; a second tab
// waits for the first; offline reloads, and a new build taking over the cache; a phone on its side is
// asked to turn and pauses the level, which waits behind its pause panel once upright again; a wide
// window gets the scene with an upright column; a first visit on a throttled network; the one-tab handshake without
// the Web Locks API.
//
// Prints the download size, the time to the first frame (loopback and throttled) and the frame times
// of the hardest level; timings are never asserted. Exits non-zero if any check failed.
// GAME_SCREENSHOTS=FOLDER keeps the screenshots it takes; SPINSHOT_LEADERBOARD names the service's
// program (the native build's).
import { spawn, spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { appendFile, cp, mkdtemp, readFile, rm, stat, writeFile, mkdir } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Checks, decodePng, launchPhone, logPage, sleep, until } from './harness.mjs';
import { freePort, startSite } from '../serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.argv[2] ?? join(here, '../../build-web/site'));
const programFolder = resolve(process.argv[3] ?? join(site, '..', 'program'));  // what the site was made of
const levelTable = JSON.parse(await readFile(join(here, '../../assets/data/levels.json'), 'utf8'));
const shotsFolder = process.env.GAME_SCREENSHOTS;
const leaderboardProgram = process.env.SPINSHOT_LEADERBOARD ?? join(here, '../../build/server/spinshot-leaderboard');
const checks = new Checks();
const check = (ok, what) => checks.check(ok, what);
const logs = [];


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

const temporaryFolders = [];  // removed at the end

// A copy of a site with settings of its own (a deployment's edit of settings.json).
async function siteWith(source, settings) {
  const copy = await mkdtemp(join(tmpdir(), 'spinshot-site-'));
  temporaryFolders.push(copy);
  await cp(source, copy, { recursive: true });
  await writeFile(join(copy, 'settings.json'), JSON.stringify(settings, null, 2));
  return copy;
}

// Another build of the game: the same program with one more line in its JavaScript, made into a site
// by the site's own maker, as a new release would be.
async function anotherBuild(settings) {
  const folder = await mkdtemp(join(tmpdir(), 'spinshot-build-'));
  temporaryFolders.push(folder);
  await cp(programFolder, join(folder, 'program'), { recursive: true });
  await appendFile(join(folder, 'program', 'spinshot.js'), '\n// the next release\n');
  const made = spawnSync(process.execPath, [join(here, '..', 'make-site.mjs'), join(folder, 'program'), join(folder, 'site')], { encoding: 'utf8' });
  if (made.status !== 0) throw new Error(`make-site failed: ${made.stderr}`);
  await writeFile(join(folder, 'site', 'settings.json'), JSON.stringify(settings, null, 2));
  return join(folder, 'site');
}

// The build of a site: the one its page loads.
async function buildOf(folder) {
  const page = await readFile(join(folder, 'index.html'), 'utf8');
  return /spinshot\.([0-9a-f]{16})\.js/.exec(page)[1];
}

// The service worker's caches as the page sees them: { name: [paths] }.
function cachesOf(page) {
  return page.evaluate(async () => {
    const all = {};
    for (const name of await caches.keys()) {
      all[name] = (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname);
    }
    return all;
  });
}

// The offline cache once it is the only one and holds the build's files.
function offlineCacheOf(page, build) {
  return until(async () => {
    const all = await cachesOf(page);
    const names = Object.keys(all);
    return names.length === 1 && names[0] === `spinshot-${build}` && all[names[0]].some((p) => p.endsWith('.wasm')) && all;
  }, `the offline cache of build ${build}`, 30);
}

const kib = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;

// The shipped settings with short HTTP limits, so that a time-out is seen within seconds. Their
// leaderboard addresses are the page's own (the site's server passes them to the service).
const shippedSettings = JSON.parse(await readFile(join(site, 'settings.json'), 'utf8'));
// The canvas's pixels per point on the phone (3 of its own): the shipped settings' cap.
const shippedDensity = Math.min(3, shippedSettings.page.pixelDensityCap);
const testSettings = { ...shippedSettings, http: { connectTimeoutSeconds: 2, totalTimeoutSeconds: 3, maxBodyBytes: 4096 } };
const port = await freePort();
const pageOrigin = `http://127.0.0.1:${port}`;
const standIn = await serveStandIn(pageOrigin);
const leaderboard = await startLeaderboard(pageOrigin, shippedSettings.leaderboard);
const serviceAddress = new URL(leaderboard.probeUrl).host;
const firstSite = await siteWith(site, testSettings);
const firstBuild = await buildOf(firstSite);
let server = await startSite({ site: firstSite, port, leaderboard: serviceAddress });
const phone = await launchPhone(logs);
const cleanUp = [];
let game = null;
try {
  let page = phone.page;
  game = new GamePage(page);

  check(!/^[a-z]+:/i.test(shippedSettings.leaderboard.baseUrl) && !/^[a-z]+:/i.test(shippedSettings.leaderboard.probeUrl),
        `the shipped settings reach the leaderboard on the page's own origin (${shippedSettings.leaderboard.baseUrl}, ${shippedSettings.leaderboard.probeUrl})`);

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
  const loadingScreen = await page.evaluate(() => ({ ...window.spinshotLoading, shown: !document.getElementById('loading').hidden,
                                                     bar: document.getElementById('loaded').style.width }));
  check(!loadingScreen.shown && loadingScreen.received === loadingScreen.total && parseFloat(loadingScreen.bar) === 100,
        `the loading bar counted every byte of the wasm and the data, and the first frame ended it (${JSON.stringify(loadingScreen)})`);
  // The whole phone, its screens' 9:16 column across its width and in the middle of its height.
  const r = await game.canvasRect();
  check(r.left === 0 && r.top === 0 && r.width === 390 && r.height === 844, `the game fills the phone (${JSON.stringify(r)})`);
  const canvasSize = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  check(home.display.join() === canvasSize.join() && home.display[0] === 390 * shippedDensity && home.display[1] === 844 * shippedDensity,
        `drawn at ${shippedDensity} pixels a point, the shipped cap of the phone's 3 (${home.display}, the canvas ${canvasSize})`);
  const columnTop = (home.display[1] + home.display[0] * 16 / 9) / 2;  // screen rectangles rise from the bottom
  const topBarAt = async () => (await game.command('get HomeViewController/topBarTrans')).screenRect;
  const homeColumn = await until(async () => { const b = await topBarAt(); return Math.abs(b[1] + b[3] - columnTop) <= 2 && b; },
                                 'the top bar to slide in', 5).catch(topBarAt);
  check(Math.abs(homeColumn[2] - home.display[0]) <= 1 && Math.abs(homeColumn[1] + homeColumn[3] - columnTop) <= 2,
        `the screens' 9:16 column spans the phone's width in the middle of its height, the scene above and below (top bar ${homeColumn})`);

  // --- the site's server: every file compressed as it lies, with its type and its lifetime ----------
  const firstVisit = await server.accessLog();
  let rawTotal = 0, sentTotal = 0;
  for (const kind of ['js', 'wasm', 'data']) {
    const name = `spinshot.${firstBuild}.${kind}`;
    const sent = firstVisit.find((e) => e.path === `/${name}` && e.status === 200);
    const raw = (await stat(join(firstSite, name))).size;
    const suffix = { br: '.br', gzip: '.gz' }[sent?.encoding];
    const compressed = suffix ? (await stat(join(firstSite, name + suffix))).size : raw;
    rawTotal += raw; sentTotal += sent?.bytesSent ?? 0;
    console.log(`size: ${name} ${kib(raw)} raw, ${kib(compressed)} ${sent?.encoding}, ${kib(sent?.bytesSent ?? 0)} sent`);
    const times = firstVisit.filter((e) => e.path === `/${name}`).length;
    check(suffix && Math.abs(sent.bytesSent - compressed) <= 0.05 * compressed && times === 1,
          `${kind} sent compressed, once: ${sent?.bytesSent} bytes for ${compressed} of ${sent?.encoding} (${raw} raw), ${times} time(s)`);
  }
  console.log(`size: total ${kib(rawTotal)} raw, ${kib(sentTotal)} sent`);
  const served = async (path, encodings) => {
    const answer = await fetch(server.url + path, { headers: { 'Accept-Encoding': encodings } });
    await answer.arrayBuffer();
    const h = (n) => answer.headers.get(n) ?? '';
    return `${answer.status} ${h('content-type')} | ${h('content-encoding') || 'identity'} | ${h('cache-control')}`;
  };
  const year = 'public, max-age=31536000, immutable';
  for (const [path, encodings, want] of [
    ['', 'gzip, br', '200 text/html | br | no-cache'],
    ['index.html', 'gzip', '200 text/html | gzip | no-cache'],
    [`spinshot.${firstBuild}.wasm`, 'gzip, deflate, br', `200 application/wasm | br | ${year}`],
    [`spinshot.${firstBuild}.wasm`, 'identity', `200 application/wasm | identity | ${year}`],
    [`spinshot.${firstBuild}.data`, 'gzip', `200 application/octet-stream | gzip | ${year}`],
    [`spinshot.${firstBuild}.js`, 'br', `200 text/javascript; charset=utf-8 | br | ${year}`],
    ['sw.js', 'br', '200 text/javascript; charset=utf-8 | br | no-cache'],
    ['settings.json', 'br', '200 application/json; charset=utf-8 | identity | no-cache'],
    ['manifest.webmanifest', 'gzip', '200 application/manifest+json; charset=utf-8 | gzip | no-cache'],
    ['icon-512.png', 'gzip, br', '200 image/png | identity | no-cache'],
    ['probe', 'identity', '200 text/plain; charset=utf-8 | identity | no-store'],
  ]) {
    const got = (await served(path, encodings)).replace('text/html; charset=utf-8', 'text/html');
    check(got === want, `/${path} (${encodings}): ${got}`);
  }

  // The page's headers start the wasm's download; the page's own fetch took it up (sent once, above).
  const preload = `<spinshot.${firstBuild}.wasm>; rel=preload; as=fetch; crossorigin`;
  const pageLinks = await Promise.all(['', 'index.html', 'sw.js'].map(async (path) => (await fetch(server.url + path)).headers.get('link')));
  check(pageLinks[0] === preload && pageLinks[1] === preload && pageLinks[2] === null,
        `the page's headers name the wasm, no other file's do (${pageLinks.join(' | ')})`);

  await game.settled('HomeViewController/playButtonTrans');
  await game.screenshot('home');

  // --- the first touch unlocks the sound and takes the whole screen; the level's first touch fires one bullet
  check(audioBefore === 'suspended', `sound waits for a gesture (audio context ${audioBefore} before any touch)`);
  check(!(await page.evaluate(() => document.fullscreenElement)), 'no fullscreen before a touch');
  await game.touchButton('HomeViewController/playButtonTrans');
  const audioAfter = await until(async () => { const a = await game.audioState(); return a !== 'suspended' && a; }, 'the sound to start', 10)
    .catch(() => 'suspended');
  check(audioAfter === 'running', `the first touch unlocked the sound (audio context ${audioAfter})`);
  const fullscreen = await until(() => page.evaluate(() => document.fullscreenElement?.tagName), 'fullscreen', 5).catch(() => null);
  check(fullscreen === 'HTML', `the first touch took the whole screen (fullscreen ${fullscreen})`);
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
  await until(async () => (await game.command('get midBarCanvasGroup')).alpha === 1, 'the result to fade in');
  const claimButton = await game.settled('ClaimBtn');  // the result screen, come to rest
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
  const throughPage = (await server.accessLog()).filter((e) => /^\/(lb\/|probe$)/.test(e.path));
  const kinds = ['/probe', '/add-pipe/', '/pipe'].map((part) => throughPage.some((e) => e.path.includes(part) && e.status === 200));
  check(kinds.every(Boolean), `the probe, the post and the ranking went through the page's own origin (${throughPage.length} requests: ${kinds})`);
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
  // The won level's result screen: its claim button in the button's colour, beside its caption.
  const [cx, cy, cw, ch] = claimButton.screenRect;
  const claimColour = winShot.at(cx + cw * 0.08, cy + ch / 2);
  check(near(claimColour, rgbOf(claimButton.color)), `the result screen shows the claim button (${claimColour} against ${rgbOf(claimButton.color)})`);
  // The next level's frame once its bars have come to rest: an empty track, in the track's colour.
  const emptyTrack = await game.settled(`${playingBar}/ProgressTrack`);
  await game.settled('bulletViewTrans');
  const playShot = await game.screenshot('next-level');
  const [tx, ty, tw, th] = emptyTrack.screenRect;
  const trackColour = playShot.at(tx + tw * 0.95, ty + th / 2);
  check(near(trackColour, rgbOf(emptyTrack.color)), `the new level's progress bar is empty (${trackColour} against ${rgbOf(emptyTrack.color)})`);
  // What the game's own screenshot and the share picture read: the canvas between two frames, which
  // keeps the frame it showed (the game draws straight into it).
  const canvasColour = await game.page.evaluate(([x, y]) => {
    const gl = document.getElementById('canvas').getContext('webgl2'), rgba = new Uint8Array(4);
    gl.readPixels(x, y, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, rgba);
    return [...rgba.subarray(0, 3)];
  }, [Math.round(tx + tw * 0.95), Math.round(ty + th / 2)]);
  check(near(canvasColour, rgbOf(emptyTrack.color)), `the canvas keeps its frame between frames (${canvasColour} against ${rgbOf(emptyTrack.color)})`);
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
  const ftp = await fetched('ftp://127.0.0.1/board');
  check(ftp.kind === 'network-error' && ftp.error.includes('only http and https'), `another scheme is refused (${ftp.error})`);
  const silent = await fetched(`${standIn.origin}/silent`);
  check(silent.kind === 'network-error' && silent.error.includes('2 s'), `a silent service ends at the connect time-out (${silent.error})`);

  // --- offline play: this build's files in the service worker's cache; the game installable ---------
  const kept = Object.values(await offlineCacheOf(page, firstBuild))[0].sort();
  const offlineFiles = ['/', '/settings.json', '/manifest.webmanifest', '/icon-192.png', '/icon-512.png', '/apple-touch-icon.png',
                        ...['js', 'wasm', 'data'].map((kind) => `/spinshot.${firstBuild}.${kind}`)].sort();
  check(kept.join() === offlineFiles.join(), `the first visit cached this build's files and nothing else, no leaderboard request (${kept.join(' ')})`);
  const cdp = await phone.context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0, `Chromium finds the game installable (${JSON.stringify(installabilityErrors)})`);
  const manifest = await (await fetch(`${server.url}manifest.webmanifest`)).json();
  check(manifest.name === 'Spinshot' && manifest.short_name === 'Spinshot' && manifest.display === 'fullscreen' &&
        manifest.orientation === 'portrait' && manifest.theme_color === '#171c33' && manifest.background_color === '#171c33',
        `the manifest names the game, full screen and upright, in its colours (${JSON.stringify({ ...manifest, icons: undefined })})`);
  const links = await page.evaluate(() => Object.fromEntries(['icon', 'apple-touch-icon', 'manifest'].map((rel) => [rel, document.querySelector(`link[rel="${rel}"]`)?.getAttribute('href')])));
  const icons = [...manifest.icons.map((i) => [i.src, i.sizes]), [links.icon, '192x192'], [links['apple-touch-icon'], '180x180']];
  for (const [src, sizes] of icons) {
    const png = decodePng(Buffer.from(await (await fetch(server.url + src)).arrayBuffer()));
    check(`${png.width}x${png.height}` === sizes, `icon ${src}: ${png.width}x${png.height} (${sizes} wanted)`);
  }

  // --- a second tab of the same save waits for the first ------------------------------------------
  const otherTab = logPage(await phone.context.newPage(), logs);
  await otherTab.goto(server.url);
  const told = await until(() => otherTab.evaluate(() => window.spinshotStorage?.waiting && document.getElementById('status').textContent), 'the second tab to be told', 30);
  await sleep(1000);  // long enough for a game that was going to start anyway
  if (shotsFolder) await otherTab.screenshot({ path: join(shotsFolder, 'second-tab.png') });
  const waiting = await otherTab.evaluate(() => ({ loaded: window.spinshotStorage.loaded, drawn: Boolean(window.spinshotFrames),
                                                 game: Boolean(window.spinshot), loading: !document.getElementById('loading').hidden }));
  check(told.includes('open in another tab') && !waiting.loaded && !waiting.drawn && !waiting.game && waiting.loading,
        `a second tab is told, and neither loads the save nor plays (${JSON.stringify(told)}, ${JSON.stringify(waiting)})`);
  const firstGoesOn = await game.state();
  check(firstGoesOn.scene === 'Ingame' && !firstGoesOn.paused, `the first tab plays on (${firstGoesOn.scene})`);
  await page.close();  // the first tab closed: the second one starts, with the save as the first left it
  page = otherTab;
  game = new GamePage(page);
  await until(async () => (await game.state())?.scene === 'Home', 'the second tab to start');
  const takenOver = (await game.command('prefs')).prefs;
  check(takenOver.TARNWICK_SAVED_LEVEL === 2 && takenOver.TOTALCOINS === coins && takenOver.TARNWICK_SAVED_USER_NAME === playerName,
        `once the first tab is closed the second plays, on the save (level ${takenOver.TARNWICK_SAVED_LEVEL}, ${takenOver.TOTALCOINS} coins)`);

  // --- offline: the server gone, a reload plays from the cache and keeps the save --------------------
  const pageBuild = () => page.evaluate(() => /spinshot\.([0-9a-f]{16})\.js/.exec(builtFiles['spinshot.js'])[1]);
  const savedGame = async () => {
    await until(async () => { const s = await game.state(); return s?.scene === 'Home' && s; }, 'the home screen');
    const p = (await game.command('prefs')).prefs;
    return `level ${p.TARNWICK_SAVED_LEVEL}, ${p.TOTALCOINS} coins, ${JSON.stringify(p.TARNWICK_SAVED_USER_NAME)}`;
  };
  const savedBefore = `level 2, ${coins} coins, ${JSON.stringify(playerName)}`;
  await server.close();
  await page.reload();
  const offlineSave = await savedGame();
  const offlineBuild = await pageBuild();
  check(offlineSave === savedBefore && offlineBuild === firstBuild, `offline, a reload plays build ${offlineBuild} from the cache: ${offlineSave}`);
  const offlineProbe = await page.evaluate(() => fetch('probe').then((answer) => answer.status, () => 'no answer'));
  check(offlineProbe === 'no answer', `offline, the leaderboard's probe finds no answer in any cache (${offlineProbe})`);

  // --- a new build replaces the old one's cache on the next visit online -----------------------------
  const nextSite = await anotherBuild(testSettings);
  const nextBuild = await buildOf(nextSite);
  server = await startSite({ site: nextSite, port, leaderboard: serviceAddress });
  await page.reload();
  const onlineSave = await savedGame();
  const onlineBuild = await pageBuild();
  check(onlineBuild === nextBuild && onlineSave === savedBefore, `online, the next visit plays the new build ${onlineBuild} (was ${firstBuild}): ${onlineSave}`);
  // The browser looks for a newer worker when it likes; the page asks at every visit, but the answer
  // may only come with the visit after: a second online visit must have it.
  const replacedAll = await offlineCacheOf(page, nextBuild).catch(async () => {
    console.log('note: the new build\'s worker took over only on a second online visit');
    await page.reload();
    await savedGame();
    return offlineCacheOf(page, nextBuild);
  });
  const replaced = Object.values(replacedAll)[0];
  const cachedPage = await page.evaluate(async () => (await (await caches.match('./')).text()));
  check(replaced.every((p) => !p.includes(firstBuild)) && replaced.filter((p) => p.includes(nextBuild)).length === 3 && cachedPage.includes(`spinshot.${nextBuild}.js`),
        `the new build's cache replaced the old one, without a file of the old build (${replaced.join(' ')})`);
  await server.close();
  await page.reload();
  const nextOffline = await savedGame();
  const nextOfflineBuild = await pageBuild();
  check(nextOffline === savedBefore && nextOfflineBuild === nextBuild, `offline again, build ${nextOfflineBuild} plays from the cache: ${nextOffline}`);
  server = await startSite({ site: nextSite, port, leaderboard: serviceAddress });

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


  // --- a phone on its side is asked to turn and pauses the level; upright again, the pause panel waits --
  await game.command('load Home');  // a fresh level: the hardest one's random shots may have ended it
  await until(async () => { const s = await game.state(); return s.scene === 'Home' && s.ingameState === null && s; }, 'the home screen');
  await game.command('load Ingame');
  await until(async () => { const s = await game.state(); return playing(s) && !s.levelPaused && s; }, 'a level in play');
  const turnShown = () => page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
  await page.setViewportSize({ width: 844, height: 390 });
  const turned = await until(turnShown, 'the turn overlay', 5).catch(() => false);
  const turnText = await page.evaluate(() => document.getElementById('turn').textContent);
  await game.screenshot('landscape');
  check(turned && turnText === 'Turn your phone upright to play', `a phone held sideways is asked to turn it (${JSON.stringify(turnText)})`);
  const sideways = await until(async () => { const s = await game.state(); return s.paused && s; }, 'the game to pause', 5).catch(() => game.state());
  await sleep(300);
  const stillSideways = await game.state();
  check(sideways.paused && sideways.levelPaused && stillSideways.paused,
        `while the overlay shows, the level in progress is paused (${sideways.paused}, level ${sideways.levelPaused}, still ${stillSideways.paused})`);
  // A tab hidden and shown again meanwhile does not resume the game behind the overlay.
  await game.setHidden(true);
  await game.setHidden(false);
  await sleep(300);
  check((await game.state()).paused, 'a tab shown again while the phone is on its side stays paused');
  await page.setViewportSize({ width: 390, height: 844 });
  check(!(await until(async () => !(await turnShown()), 'the overlay to go', 5).then(() => false, () => true)), 'held upright again, the overlay is gone');
  const upright = await until(async () => { const s = await game.state(); return !s.paused && s; }, 'the game to go on', 5).catch(() => game.state());
  const panel = await game.command('get PauseViewController/PausePanel');
  check(!upright.paused && upright.levelPaused && playing(upright) && panel.activeInHierarchy,
        `upright again, the level waits behind its pause panel (${upright.paused}, level ${upright.levelPaused}, panel ${panel.activeInHierarchy})`);
  await game.touchButton('PauseViewController/PausePanel/ResumeBtn');
  const resumed = await until(async () => { const s = await game.state(); return !s.levelPaused && s; }, 'the level to resume', 5).catch(() => game.state());
  check(!resumed.levelPaused && playing(resumed), 'the pause panel\'s resume goes on with the level');

  // --- a wide window gets an upright column --------------------------------------------------------
  await page.setViewportSize({ width: 1280, height: 720 });
  const canvas = await until(async () => { const c = await game.canvasRect(); return c.width === 1280 && c; }, 'the canvas to follow the window');
  const resized = await until(async () => { const s = await game.state(); return s.display[1] === Math.round(720 * shippedDensity) && s; }, 'the game to take the new size', 10)
    .catch(async () => game.state());
  const column = (await game.command('get PlayingViewController/topBarTrans')).screenRect;
  const columnWidth = resized.display[1] * 9 / 16;
  check(canvas.height === 720 && Math.abs(column[2] - columnWidth) <= 1 && Math.abs(column[0] + column[2] / 2 - resized.display[0] / 2) <= 1 && !(await turnShown()),
        `a wide window shows the scene with an upright column in the middle, not the overlay (the canvas ${JSON.stringify(canvas)}, drawn at ${resized.display}, the column ${column})`);

  // --- a first visit at 1.6 Mbit/s with 150 ms latency, from a site that keeps the browser's bars ------
  // and whose pixel-density cap is the phone's own density
  const barsSettings = { ...testSettings, page: { ...testSettings.page, keepBrowserBars: true, pixelDensityCap: 3 } };
  const barsServer = await startSite({ site: await siteWith(nextSite, barsSettings), leaderboard: serviceAddress });
  cleanUp.push(barsServer.close);
  const slow = await launchPhone(logs);
  cleanUp.push(slow.close);
  const throttle = await slow.context.newCDPSession(slow.page);
  await throttle.send('Network.enable');
  const bitsPerSecond = 1.6e6, latencyMs = 150;
  await throttle.send('Network.emulateNetworkConditions', { offline: false, latency: latencyMs, downloadThroughput: bitsPerSecond / 8, uploadThroughput: bitsPerSecond / 8 });
  const slowFrame = new Promise((ok) => slow.page.on('console', (m) => m.text().includes('First frame drawn') && ok()));
  await slow.page.goto(barsServer.url, { waitUntil: 'commit' });
  const bar = [];  // [page time, bytes received, bar width] as the loading screen showed them
  let drawn = false;
  slowFrame.then(() => { drawn = true; });
  const slowEnd = Date.now() + 120000;
  while (!drawn && Date.now() < slowEnd) {
    bar.push(await slow.page.evaluate(() => [performance.now(), window.spinshotLoading?.received ?? 0, document.getElementById('loaded')?.style.width]).catch(() => [0, 0, '']));
    if (shotsFolder && bar.length === 20) await slow.page.screenshot({ path: join(shotsFolder, 'loading.png') });
    await sleep(100);
  }
  const slowGame = new GamePage(slow.page);
  const slowHome = await until(async () => { const s = await slowGame.state(); return s?.scene === 'Home' && s; }, 'the throttled home screen');
  check(slowHome.display[0] === 1170 && slowHome.display[1] === 2532,
        `with page.pixelDensityCap at the phone's density the game draws every device pixel (${slowHome.display})`);
  const slowLoading = await slow.page.evaluate(() => {
    const wasm = performance.getEntriesByType('resource').find((e) => e.name.endsWith('.wasm'));
    const page = performance.getEntriesByType('navigation')[0];
    return { ...window.spinshotLoading, firstMs: window.spinshotFrames.firstMs, pageInMs: page.responseEnd,
             wasmAskedMs: wasm.requestStart, wasmFirstByteMs: wasm.responseStart };
  });
  const between = bar.filter(([, received]) => received > 0 && received < slowLoading.total);
  const steady = bar.every(([, received], i) => i === 0 || received >= bar[i - 1][1]);
  check(between.length >= 5 && steady && new Set(between.map(([, , width]) => width)).size >= 5,
        `on a slow network the bar moves as the bytes come (${between.length} looks between empty and full, widths ${between.slice(0, 4).map(([, , w]) => w).join(' ')} ...)`);
  check(slowLoading.firstMs > slowLoading.receivedAllMs && slowLoading.received === slowLoading.total, 'the first frame comes once everything is in');
  const slowSent = (await barsServer.accessLog()).filter((e) => /^\/(|spinshot\..*)$/.test(e.path) && e.status === 200).reduce((n, e) => n + e.bytesSent, 0);
  console.log(`timing: at 1.6 Mbit/s and 150 ms: the page was in at ${slowLoading.pageInMs.toFixed(0)} ms, the wasm asked for at ` +
              `${slowLoading.wasmAskedMs.toFixed(0)} ms, its first byte at ${slowLoading.wasmFirstByteMs.toFixed(0)} ms; ` +
              `the bar first moved at ${slowLoading.firstProgressMs.toFixed(0)} ms, the wasm and the data were in at ` +
              `${slowLoading.receivedAllMs.toFixed(0)} ms, the first frame at ${slowLoading.firstMs.toFixed(0)} ms ` +
              `(${kib(slowSent)} sent: ${(slowSent * 8 / bitsPerSecond * 1000).toFixed(0)} ms at that rate alone)`);
  await slowGame.touchButton('HomeViewController/playButtonTrans');
  await sleep(500);
  check(!(await slow.page.evaluate(() => document.fullscreenElement)), 'with page.keepBrowserBars the first touch keeps the browser\'s bars');

  // --- without the Web Locks API (a page served without HTTPS), the tabs ask each other ----------------
  await slow.page.close();
  await slow.context.addInitScript(() => { delete Navigator.prototype.locks; });
  const plainTabs = [];
  for (let i = 0; i < 2; i++) {
    const tab = logPage(await slow.context.newPage(), logs);
    await tab.goto(barsServer.url);
    // Decided, and drawing (the first tab answers once its start, which holds up the page, is over).
    await until(() => tab.evaluate(() => window.spinshotFrames || window.spinshotStorage?.waiting), `tab ${i + 1} to decide`, 30);
    plainTabs.push(tab);
  }
  const asked = await Promise.all(plainTabs.map((tab) => tab.evaluate(() => [!navigator.locks, window.spinshotStorage.loaded, window.spinshotStorage.waiting])));
  check(asked[0].join() === 'true,true,false' && asked[1].join() === 'true,false,true',
        `without locks, the first tab takes the save and the second is told (${JSON.stringify(asked)})`);
  await plainTabs[0].close();
  const plainTakeOver = await until(() => plainTabs[1].evaluate(() => window.spinshotStorage.loaded && !window.spinshotStorage.waiting), 'the second tab to take over', 30)
    .catch(() => false);
  check(plainTakeOver, 'once the first is closed, the second tab takes the save');

  console.log(`timing: first frame at ${firstFrames.firstMs.toFixed(0)} ms after navigation start (${wallFirstFrame} ms wall from goto)`);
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
  for (const close of [phone.close, server.close, ...cleanUp]) await close().catch(() => null);
  for (const folder of temporaryFolders) await rm(folder, { recursive: true, force: true });
  standIn.close();
  await leaderboard.close();
}
console.log(`game: ${checks.passes} passed, ${checks.failures} failed`);
process.exit(checks.failures ? 1 : 0);
