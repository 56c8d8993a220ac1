// The browser build in Debian's Chromium, headless, with a phone's viewport and
// touch: the lobby appears, a tap answers the first question, a reload keeps that
// answer, a tap on play starts the stage, and a page with its storage refused
// still plays. Driven through the DevTools protocol by puppeteer-core; it never
// downloads a browser. Usage: node browser_test.js URL OUTDIR
'use strict';
const puppeteer = require('puppeteer-core');
const fs = require('fs');
const path = require('path');

const url = process.argv[2];
const outDir = process.argv[3] || '.';
const chromium = process.env.FW_CHROMIUM || '/usr/bin/chromium';
// A phone's screen: the game letterboxes its 1080 x 1920 portrait reference into it.
const viewport = {width: 412, height: 915, isMobile: true, hasTouch: true, deviceScaleFactor: 1};
const scale = Math.min(viewport.width / 1080, viewport.height / 1920);
const left = (viewport.width - 1080 * scale) / 2, top = (viewport.height - 1920 * scale) / 2;
const toPage = (x, y) => ({x: left + x * scale, y: top + y * scale});

let failures = 0;
function check(ok, what, detail) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what + (detail !== undefined ? ' (' + detail + ')' : ''));
  if (!ok) failures++;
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
async function until(what, probe, limitMs = 60000) {
  const end = Date.now() + limitMs;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) return value;
    await sleep(250);
  }
}

async function tap(page, x, y) {
  const p = toPage(x, y);
  await page.touchscreen.tap(p.x, p.y);
}

const consentPanel = [200, 650, 880, 1250], white = [242, 242, 247];
const coinIcon = [40, 50, 140, 150], coin = [255, 204, 38];
const playButton = [320, 1600, 760, 1780], green = [51, 191, 77];
const noButton = toPageRef(129, 556);
function toPageRef(px, py) { return [(px - left) / scale, (py - top) / scale]; }

async function open(browser, refuseStorage) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  page.on('console', (m) => { if (process.env.FW_WEB_VERBOSE) console.log('page: ' + m.text()); });
  if (refuseStorage)
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', {get() { throw new DOMException('refused', 'SecurityError'); }});
    });
  return page;
}

async function loaded(page) {
  const start = Date.now();
  await page.goto(url, {waitUntil: 'load'});
  const running = await until('running', () => page.evaluate(() => window.fortwaveRunning === true || !!window.fortwaveFailure));
  const failure = await page.evaluate(() => window.fortwaveFailure);
  check(running && !failure, 'the page starts the game', failure);
  // The lobby's coin counter, or on a fresh save the first question drawn over it.
  const lobby = await until('lobby', async () =>
    (await count(page, coinIcon, coin)) > 300 || (await count(page, consentPanel, white, 12)) > 20000);
  return {ms: Date.now() - start, lobby};
}

(async () => {
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--mute-audio'],
  });
  try {
    // A first visit: the lobby behind the first question.
    const page = await open(browser, false);
    const first = await loaded(page);
    check(first.lobby, 'the lobby appears', 'load to lobby ' + first.ms + ' ms');
    check(await page.evaluate(() => window.fortwaveStorage) === 'indexeddb', 'the save folder is kept in IndexedDB');
    const asked = await until('question', async () => (await count(page, consentPanel, white, 12)) > 20000, 20000);
    check(asked, 'a fresh save asks the first question');
    await page.screenshot({path: path.join(outDir, 'web-first.png')});
    await tap(page, noButton[0], noButton[1]);
    const answered = await until('answered', async () => (await count(page, consentPanel, white, 12)) < 5000, 20000);
    check(answered, 'a tap answers it');
    await until('written', () => page.evaluate(() => (window.fortwaveSaved || 0) > 0), 20000);
    check(await page.evaluate(() => (window.fortwaveSaved || 0) > 0), 'the answer is written to browser storage');

    // A reload: the answer was kept, so the lobby comes up without the question.
    const again = await loaded(page);
    check(again.lobby, 'after a reload the lobby appears', 'load to lobby ' + again.ms + ' ms');
    check((await count(page, coinIcon, coin)) > 300, 'the coin counter');
    await sleep(3000);
    const stillAsked = await count(page, consentPanel, white, 12);
    check(stillAsked < 5000, 'after a reload the answer is kept', stillAsked + ' question pixels');
    await page.screenshot({path: path.join(outDir, 'web-lobby.png')});
    const play = await count(page, playButton, green);
    check(play > 2000, 'the green play button', play + ' pixels');
    await tap(page, 540, 1690);
    await sleep(4000);
    const gone = await count(page, playButton, green);
    check(gone < play / 2, 'a tap on play starts the stage', gone + ' play-button pixels left');
    await page.screenshot({path: path.join(outDir, 'web-stage.png')});
    await page.close();

    // Storage refused, as in a private window: the game says so and plays on.
    const priv = await open(browser, true);
    const refused = await loaded(priv);
    check(refused.lobby, 'with storage refused the lobby still appears');
    check(await priv.evaluate(() => window.fortwaveStorage) === 'memory', 'with storage refused the save is in memory');
    check(await priv.evaluate(() => document.getElementById('notice').textContent.includes('no storage')),
          'with storage refused the page says so');
    await priv.screenshot({path: path.join(outDir, 'web-private.png')});
  } finally {
    await browser.close();
  }
  console.log(failures ? failures + ' check(s) failed' : 'all browser checks passed');
  process.exit(failures ? 1 : 0);
})().catch((e) => { console.error(e); process.exit(1); });
