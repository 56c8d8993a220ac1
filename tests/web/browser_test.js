// The browser build in Debian's Chromium, headless, with a phone's viewport and
// touch. In order: a first visit shows the lobby and its first question, a tap
// answers it and a reload keeps the answer; a returning player's save (the
// tutorial behind them) shows the play button, and a tap on it starts a stage
// with enemies walking, the sound on after that tap and the game's clock held
// while the page is hidden; a corrupt save in IndexedDB is moved aside; a page with
// its storage refused still plays; a build missing its packed assets, and a
// browser without WebGL 2, get a message instead of a black canvas. Then the
// budgets: download size, load time, and the busy stage's update beside the
// native headless one. Driven through the DevTools protocol by puppeteer-core; it
// never downloads a browser.
// Usage: node browser_test.js URL OUTDIR   (run by run-web-test, which sets
// FW_BINARY, FW_WEB_DIR and FW_BROKEN_URL)
'use strict';
const puppeteer = require('puppeteer-core');
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const url = process.argv[2];
const outDir = process.argv[3] || '.';
const origin = new URL(url).origin;
const fortwave = process.env.FW_BINARY;
const webDir = process.env.FW_WEB_DIR;
const brokenUrl = process.env.FW_BROKEN_URL;
const chromium = process.env.FW_CHROMIUM || '/usr/bin/chromium';
const benchFrames = 600;
// A phone's screen: the game letterboxes its 1080 x 1920 portrait reference into it.
const viewport = {width: 412, height: 915, isMobile: true, hasTouch: true, deviceScaleFactor: 1};
const scale = Math.min(viewport.width / 1080, viewport.height / 1920);
const left = (viewport.width - 1080 * scale) / 2, top = (viewport.height - 1920 * scale) / 2;
const toPage = (x, y) => ({x: left + x * scale, y: top + y * scale});

let failures = 0;
function check(ok, what, detail) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what + (detail !== undefined ? ' (' + detail + ')' : ''));
  if (!ok) failures++;
  return ok;
}
// A failed check on a page leaves its picture behind, named in the message.
async function checkOn(page, ok, what, detail) {
  if (ok) return check(true, what, detail);
  const shot = path.join(outDir, 'fail-' + what.replace(/[^a-z0-9]+/gi, '-').slice(0, 60) + '.png');
  await page.screenshot({path: shot}).catch(() => {});
  return check(false, what, (detail !== undefined ? detail + '; ' : '') + 'screenshot ' + shot);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Pixels near a colour inside a rectangle of the reference layout, counted in the
// page from a screenshot, since the canvas keeps no drawing buffer to read back.
async function count(page, rect, rgb, tolerance = 40) {
  const b64 = await page.screenshot({encoding: 'base64'});
  const a = toPage(rect[0], rect[1]), b = toPage(rect[2], rect[3]);
  return page.evaluate(async (b64, a, b, rgb, tol) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(Math.round(a.x), Math.round(a.y), Math.round(b.x - a.x), Math.round(b.y - a.y)).data;
    let n = 0;
    for (let i = 0; i < d.length; i += 4)
      if (Math.abs(d[i] - rgb[0]) <= tol && Math.abs(d[i + 1] - rgb[1]) <= tol && Math.abs(d[i + 2] - rgb[2]) <= tol) n++;
    return n;
  }, b64, a, b, rgb, tolerance);
}

// Polls a condition up to a generous limit; the limit only ends a hung page.
async function until(probe, limitMs = 60000) {
  const end = Date.now() + limitMs;
  for (;;) {
    const value = await probe();
    if (value || Date.now() > end) return value;
    await sleep(100);
  }
}
// Waits for the page to draw this many more frames.
const frames = (page, n) => page.evaluate((n) => new Promise((done) => {
  let seen = 0;
  const next = () => (++seen >= n ? done() : requestAnimationFrame(next));
  requestAnimationFrame(next);
}), n);

async function tap(page, x, y) {
  const p = toPage(x, y);
  await page.touchscreen.tap(p.x, p.y);
}

// Where the layout puts things (reference pixels) and their flat colours.
const consentPanel = [200, 650, 880, 1250], white = [242, 242, 247];
const coinIcon = [40, 50, 140, 150], coin = [255, 204, 38];
const gemIcon = [390, 50, 490, 150], gem = [166, 89, 255];
const playButton = [320, 1600, 760, 1780], green = [51, 191, 77];
const noButton = [(129 - left) / scale, (556 - top) / scale];
const questionShown = async (page) => (await count(page, consentPanel, white, 12)) > 20000;

// A returning player: the first question answered and the tutorial's steps done,
// as the scenario files list them.
const returningPrefs = ['showGDPR', 'TutMove', 'TutRepairDoor', 'TutPlayBtn', 'TutBuildBase', 'TutToUpgradeShop',
  'tutUpgrade', 'TutInventory', 'TutUnlockGun', 'tutFixALl', 'TutAddAI', 'tutBuildCastle', 'TutMission'];
function returningSave() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'fw-web-save-'));
  const file = path.join(dir, 'save.db');
  for (const key of returningPrefs)
    childProcess.execFileSync(fortwave, ['save', '--save', file, 'set', key, 'int', '1'], {stdio: 'pipe'});
  const bytes = fs.readFileSync(file);
  fs.rmSync(dir, {recursive: true, force: true});
  return bytes;
}

// The page keeps its save folder in IndexedDB the way Emscripten's IDBFS lays it
// out: one database named after the folder, one store of files keyed by path.
// These two read and replace it from a page of the same origin where the game is
// not running (so it cannot write it back over us).
async function idbPage(browser) {
  const page = await browser.newPage();
  await page.goto(origin + '/no-game-here');
  return page;
}
const idbFiles = (page) => page.evaluate(() => new Promise((done, fail) => {
  const open = indexedDB.open('/save', 21);
  open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
  open.onerror = () => fail(open.error);
  open.onsuccess = () => {
    const keys = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').getAllKeys();
    keys.onsuccess = () => { open.result.close(); done(keys.result.map(String)); };
    keys.onerror = () => fail(keys.error);
  };
}));
const idbReplace = (page, files) => page.evaluate((files) => new Promise((done, fail) => {
  const open = indexedDB.open('/save', 21);
  open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
  open.onerror = () => fail(open.error);
  open.onsuccess = () => {
    const tx = open.result.transaction(['FILE_DATA'], 'readwrite');
    const store = tx.objectStore('FILE_DATA');
    store.clear();
    for (const [name, b64] of Object.entries(files)) {
      const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
      store.put({timestamp: new Date(), mode: 0o100644, contents: bytes}, name);
    }
    tx.oncomplete = () => { open.result.close(); done(); };
    tx.onerror = () => fail(tx.error);
  };
}), files);

async function open(browser, options = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.log = [];
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  page.on('console', (m) => {
    page.log.push(m.text());
    if (process.env.FW_WEB_VERBOSE) console.log('page: ' + m.text());
  });
  if (options.refuseStorage)
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', {get() { throw new DOMException('refused', 'SecurityError'); }});
    });
  if (options.noWebGL2)
    await page.evaluateOnNewDocument(() => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        return type === 'webgl2' ? null : real.call(this, type, ...rest);
      };
    });
  return page;
}

// Loads the page and waits for the lobby: its coin counter, or on a fresh save
// the first question drawn over it.
async function loaded(page, what, target = url) {
  const start = Date.now();
  await page.goto(target, {waitUntil: 'load'});
  const running = await until(() => page.evaluate(() => window.fortwaveRunning === true || !!window.fortwaveFailure));
  const failure = await page.evaluate(() => window.fortwaveFailure);
  await checkOn(page, running && !failure, what + ': the page starts the game', failure);
  const lobby = await until(async () => (await count(page, coinIcon, coin)) > 300 || (await questionShown(page)));
  await checkOn(page, lobby, what + ': the lobby appears');
  return Date.now() - start;
}

function nativeBench() {
  const env = Object.assign({}, process.env, {DISPLAY: '', WAYLAND_DISPLAY: ''});
  const text = childProcess.execFileSync(fortwave, ['play', '--bench-frames', String(benchFrames)],
                                         {env, stdio: ['ignore', 'pipe', 'pipe']}).toString();
  return text;
}
const updateMean = (text) => {
  const m = /update alone: mean ([0-9.]+) ms/.exec(text);
  return m ? Number(m[1]) : NaN;
};

(async () => {
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--mute-audio'],
  });
  const budgets = [];
  try {
    // A first visit: the lobby behind the first question, which a tap answers.
    const page = await open(browser);
    const firstMs = await loaded(page, 'first visit');
    budgets.push(['page load to lobby, first visit', firstMs + ' ms', firstMs <= 4000]);
    check(await page.evaluate(() => window.fortwaveStorage) === 'indexeddb', 'the save folder is kept in IndexedDB');
    await checkOn(page, await until(() => questionShown(page), 20000), 'a fresh save asks the first question');
    await page.screenshot({path: path.join(outDir, 'web-first.png')});
    await tap(page, noButton[0], noButton[1]);
    await checkOn(page, await until(async () => !(await questionShown(page)), 20000), 'a tap answers it');
    check(await until(() => page.evaluate(() => (window.fortwaveSaved || 0) > 0), 20000),
          'the answer is written to browser storage');

    // A reload: the answer was kept, so the lobby comes up and stays without the question.
    const againMs = await loaded(page, 'reload');
    budgets.push(['page load to lobby, reload', againMs + ' ms', againMs <= 4000]);
    await frames(page, 90);
    await checkOn(page, !(await questionShown(page)), 'after a reload the answer is kept');
    await checkOn(page, (await count(page, coinIcon, coin)) > 300, 'the coin counter');
    await checkOn(page, (await count(page, gemIcon, gem)) > 300, 'the gem counter');
    await page.close();

    // A returning player's save: the play button, and a tap on it starts a stage.
    let store = await idbPage(browser);
    await idbReplace(store, {'/save/save.db': returningSave().toString('base64')});
    await store.close();
    const stage = await open(browser);
    await loaded(stage, 'returning player');
    const play = await until(async () => {
      const n = await count(stage, playButton, green);
      return n > 2000 ? n : 0;
    }, 20000);
    await stage.screenshot({path: path.join(outDir, 'web-lobby.png')});
    await checkOn(stage, play > 2000, 'the green play button', play + ' pixels');
    check(await stage.evaluate(() => Module._fw_web_enemies_alive()) === 0, 'no enemy in the lobby');
    await tap(stage, 540, 1690);
    const enemies = await until(() => stage.evaluate(() => Module._fw_web_enemies_alive()), 60000);
    await checkOn(stage, enemies > 0, 'a tap on play starts the stage: enemies walk in', enemies + ' enemies');
    await checkOn(stage, (await count(stage, playButton, green)) < play / 2, 'the play button is gone');
    // Browsers keep sound off until a gesture: the tap on play was one.
    const sound = await until(() => stage.evaluate(() => {
      const ctx = Module.SDL2 && Module.SDL2.audioContext;
      return ctx ? ctx.state : 'none';
    }).then((s) => (s === 'running' ? s : '')), 10000);
    check(sound === 'running', 'the first tap turns the sound on', sound || 'still suspended');
    // A hidden page (another tab, the phone's home screen) pauses the game as a lost focus does.
    const setHidden = (hidden) => stage.evaluate((hidden) => {
      Object.defineProperty(document, 'hidden', {value: hidden, configurable: true});
      Object.defineProperty(document, 'visibilityState', {value: hidden ? 'hidden' : 'visible', configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    const gameTime = () => stage.evaluate(() => Module._fw_web_game_time());
    await setHidden(true);
    await frames(stage, 5);
    const hiddenAt = await gameTime();
    await frames(stage, 30);
    const hiddenLater = await gameTime();
    check(hiddenLater === hiddenAt, 'a hidden page holds the game', hiddenAt.toFixed(3) + ' s, then ' + hiddenLater.toFixed(3) + ' s');
    await setHidden(false);
    const resumed = await until(async () => (await gameTime()) > hiddenLater, 10000);
    check(resumed, 'the page shown again plays on');
    await stage.screenshot({path: path.join(outDir, 'web-stage.png')});
    await stage.close();

    // A corrupt save: moved aside under a timestamped name beside it, a fresh one in its place.
    store = await idbPage(browser);
    await idbReplace(store, {'/save/save.db': Buffer.from('this is not a save '.repeat(300)).toString('base64')});
    const corrupt = await open(browser);
    await loaded(corrupt, 'corrupt save');
    await checkOn(corrupt, await until(() => questionShown(corrupt), 20000), 'a corrupt save starts afresh');
    check(corrupt.log.some((l) => /not a valid save.*moved to \/save\/save\.db\.corrupt-/.test(l)),
          'a corrupt save is logged as moved aside', corrupt.log.filter((l) => /save/.test(l)).join(' | '));
    const kept = await until(async () => {
      const names = await idbFiles(store);
      return names.some((n) => /^\/save\/save\.db\.corrupt-\d/.test(n)) && names.includes('/save/save.db') && names;
    }, 20000);
    check(!!kept, 'the corrupt save is kept aside in browser storage', kept ? kept.join(', ') : 'not found');
    await corrupt.close();
    await store.close();

    // Storage refused, as in a private window: the game says so and plays on.
    const priv = await open(browser, {refuseStorage: true});
    await loaded(priv, 'storage refused');
    check(await priv.evaluate(() => window.fortwaveStorage) === 'memory', 'with storage refused the save is in memory');
    await checkOn(priv, await priv.evaluate(() => document.getElementById('notice').textContent.includes('no storage')),
                  'with storage refused the page says so');
    await priv.screenshot({path: path.join(outDir, 'web-private.png')});
    await priv.close();

    // A build missing its packed assets: a message naming them and a reload button.
    if (brokenUrl) {
      const broken = await open(browser);
      await broken.goto(brokenUrl, {waitUntil: 'load'});
      const failure = await until(() => broken.evaluate(() => window.fortwaveFailure), 30000);
      await checkOn(broken, /fortwave\.data/.test(failure || ''), 'a missing fortwave.data is named', failure);
      await checkOn(broken, await broken.evaluate(() => getComputedStyle(document.getElementById('retry')).display !== 'none' &&
                                                   !document.getElementById('cover').classList.contains('gone')),
                    'and a reload button shown instead of the canvas');
      await broken.close();
    }

    // No WebGL 2: a message saying so, not a headless fallback.
    const noGl = await open(browser, {noWebGL2: true});
    await noGl.goto(url, {waitUntil: 'load'});
    const glFailure = await until(() => noGl.evaluate(() => window.fortwaveFailure), 30000);
    await checkOn(noGl, /WebGL 2/.test(glFailure || ''), 'without WebGL 2 the page says so', glFailure);
    await noGl.close();

    // Budgets. The download: the module and the packed assets before compression.
    if (webDir) {
      const bytes = ['fortwave.wasm', 'fortwave.data'].map((f) => fs.statSync(path.join(webDir, f)).size);
      const mb = (bytes[0] + bytes[1]) / 1e6;
      check(mb <= 12, '.wasm + .data within 12 MB',
            (bytes[0] / 1e6).toFixed(2) + ' MB + ' + (bytes[1] / 1e6).toFixed(2) + ' MB = ' + mb.toFixed(2) + ' MB');
    }
    // The busy stage's update, in the page (its clock is performance.now()) and natively, one after the other.
    const native = nativeBench();
    const bench = await open(browser);
    await bench.goto(url + '?bench=' + benchFrames, {waitUntil: 'load'});
    const webText = await until(() => bench.log.find((l) => /update alone: mean/.test(l)), 180000);
    await bench.close();
    const webMs = updateMean(webText || ''), nativeMs = updateMean(native);
    check(webMs > 0 && nativeMs > 0, 'the busy stage runs in the page and natively',
          'page: ' + (webText || 'no figure') + '; native: ' + (native.split('\n').find((l) => /update alone/.test(l)) || native));
    budgets.push(['busy stage update, page / native', webMs.toFixed(2) + ' ms / ' + nativeMs.toFixed(2) + ' ms = ' +
                  (webMs / nativeMs).toFixed(2) + 'x', webMs <= 2 * nativeMs]);
  } finally {
    await browser.close();
  }
  // Timings are reported, not asserted: they follow the machine's load.
  for (const [what, value, within] of budgets)
    console.log('budget ' + what + ': ' + value + (within ? ' (within budget)' : ' (OVER BUDGET)'));
  console.log(failures ? failures + ' check(s) failed' : 'all browser checks passed');
  process.exit(failures ? 1 : 0);
})().catch((e) => { console.error(e); process.exit(1); });
