// Drives the browser build in the system's headless Chromium and checks it through the page:
//   1. the consent page of a first start appears as on the desktop, and a touch on its agree
//      button opens the menu (audio runs after that first touch);
//   2. the menu appears, and its picture matches the desktop's offscreen picture of the menu;
//   3. a scripted autoplay run wins a level;
//   4. the progress it saved survives a page reload;
//   5. the game's HTTP requests reach the stand-in services through the browser (--services URL).
// Reports start-up time and frames per second. Prints "N passed, N failed" at the end.
//
//   node web-test.mjs --url http://127.0.0.1:PORT/ --reference DIR --out DIR [--services URL]
// (the reference folder holds the desktop's consent-native.png and menu-native.png)
import fs from "node:fs";
import path from "node:path";
import puppeteer from "puppeteer-core";
import {PNG} from "pngjs";

const opt = {chromium: "/usr/bin/chromium", width: 540, height: 960, timeout: 240};
for (let i = 2; i < process.argv.length; i += 2) opt[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
for (const k of ["url", "reference", "out"]) if (!opt[k]) throw new Error("missing --" + k);
fs.mkdirSync(opt.out, {recursive: true});

const results = [];
const metrics = {};
function check(name, ok, detail) {
  results.push({name, ok});
  console.log(`${ok ? "PASS" : "FAIL"} ${name}${detail ? ": " + detail : ""}`);
}
const sleep = ms => new Promise(r => setTimeout(r, ms));

// --- pictures: decoded RGBA, blankness and difference from another picture
function readPng(file) { return PNG.sync.read(fs.readFileSync(file)); }
function isBlank(img) {
  // A blank (or single-colour) frame has almost no spread in its pixel values.
  let n = 0, sum = 0, sum2 = 0;
  for (let i = 0; i < img.data.length; i += 4 * 7) {
    const v = img.data[i] * 0.3 + img.data[i + 1] * 0.59 + img.data[i + 2] * 0.11;
    sum += v; sum2 += v * v; n++;
  }
  const sd = Math.sqrt(Math.max(0, sum2 / n - (sum / n) ** 2));
  return {blank: sd < 8, spread: sd};
}
// Share of pixels whose colour differs by more than `tolerance` (0..255) in any channel.
function difference(a, b, tolerance) {
  if (a.width !== b.width || a.height !== b.height) return {share: 1, note: `sizes ${a.width}x${a.height} / ${b.width}x${b.height}`};
  let off = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    if (Math.abs(a.data[i] - b.data[i]) > tolerance || Math.abs(a.data[i + 1] - b.data[i + 1]) > tolerance ||
        Math.abs(a.data[i + 2] - b.data[i + 2]) > tolerance) off++;
  }
  return {share: off / (a.width * a.height)};
}

// --- the page
const browser = await puppeteer.launch({
  executablePath: opt.chromium,
  headless: true,
  args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
         "--autoplay-policy=user-gesture-required", `--window-size=${opt.width},${opt.height}`],
});
let failedHard = false;
try {
  const page = await browser.newPage();
  await page.setViewport({width: Number(opt.width), height: Number(opt.height), deviceScaleFactor: 1, hasTouch: true});
  const log = fs.createWriteStream(path.join(opt.out, "console.log"));
  page.on("console", m => log.write(m.text() + "\n"));
  page.on("pageerror", e => log.write("pageerror: " + e.message + "\n"));
  page.on("dialog", d => d.accept());

  const summary = () => page.evaluate(() => window.dartsliceSummary ? window.dartsliceSummary() : {phase: "loading"});
  async function waitFor(what, pred, seconds) {
    const end = Date.now() + seconds * 1000;
    let s = {};
    while (Date.now() < end) {
      s = await summary().catch(() => ({}));
      if (pred(s)) return s;
      await sleep(200);
    }
    throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(s)}`);
  }
  async function shot(name) {
    const file = path.join(opt.out, name);
    await page.screenshot({path: file, clip: await page.$eval("#canvas", c => {
      const r = c.getBoundingClientRect();
      return {x: r.x, y: r.y, width: r.width, height: r.height};
    })});
    return file;
  }
  const storageSettled = () => page.evaluate(() => {
    const s = window.Module && Module.dartsliceStorage;
    return !!s && s.ready && !s.busy && s.stored >= s.asked;
  });

  // 1. A first start shows the consent page; a tap on its 同意 (agree) button opens the menu.
  // That tap is also the page's first touch: the audio is held until then.
  const audioState = () => page.evaluate(() => {
    const c = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    return c ? c.state : "none";
  });
  const compare = (name, shotFile, refFile) => {
    const img = readPng(shotFile), blank = isBlank(img);
    check(`the ${name} appears (picture not blank)`, !blank.blank, `spread ${blank.spread.toFixed(1)}`);
    const diff = difference(img, readPng(path.join(opt.reference, refFile)), 48);
    metrics[name + "DifferingShare"] = diff.share;
    check(`the ${name} matches the desktop's picture`, diff.share < 0.05,
          `${(100 * diff.share).toFixed(2)}% of pixels differ${diff.note ? " (" + diff.note + ")" : ""}`);
  };
  const t0 = Date.now();
  await page.goto(opt.url, {waitUntil: "load"});
  const first = await waitFor("the first scene", s => s.scene === "Start", opt.timeout);
  metrics.startupSeconds = (Date.now() - t0) / 1000;
  await waitFor("the consent page to settle", s => s.frames >= first.frames + 60, 60);
  await sleep(3000);
  compare("consent page", await shot("consent.png"), "consent-native.png");
  const before = await audioState();
  await page.touchscreen.tap(389, 853);
  const atMenu = await waitFor("the menu after agreeing", s => s.scene === "Menu", 60);
  const after = await audioState();
  // (Headless Chromium may let audio run before any touch; what counts is that it runs after one.)
  check("audio runs after the first touch", after === "running", `${before} -> ${after}`);

  // 2. The menu: let it settle, count frames for a while, compare its picture.
  await waitFor("menu frames", s => s.frames >= atMenu.frames + 60, 60);
  await sleep(2000);
  const f0 = await summary(), ft0 = Date.now();
  await sleep(4000);
  const f1 = await summary();
  metrics.menuFps = (f1.frames - f0.frames) / ((Date.now() - ft0) / 1000);
  compare("menu", await shot("menu.png"), "menu-native.png");

  // 3. Autoplay wins a level (the same origin, so the same saved progress).
  const ta = Date.now();
  const query = "?autoplay&levels=1&seed=7" + (opt.services ? "&services=" + encodeURIComponent(opt.services) : "");
  await page.goto(new URL(query, opt.url).href, {waitUntil: "load"});
  let cutShot = false;
  const won = await waitFor("a won level", s => {
    if (!cutShot && s.cuts > 0) { cutShot = true; shot("cut.png").catch(() => {}); }
    return s.levelsWon >= 1 && s.won;
  }, opt.timeout);
  metrics.levelSeconds = (Date.now() - ta) / 1000;
  metrics.levelFrames = won.frames;
  await sleep(1000);
  await shot("win.png");
  check("autoplay wins a level", won.levelsWon >= 1 && won.currentLevel >= 2,
        `level now ${won.currentLevel}, ${won.coins} coins, ${won.cuts} cuts`);
  const saved = await summary();
  const settleEnd = Date.now() + 10000;
  while (!(await storageSettled()) && Date.now() < settleEnd) await sleep(100);
  check("the saves are stored in the browser", await storageSettled());
  if (opt.services) {
    const asked = await (await fetch(opt.services + "/requests")).json();
    check("the game's requests reach the services through the browser", asked.includes("/config/remote.json"),
          asked.join(" "));
  }

  // 4. A reload starts with the saved progress.
  await page.goto(opt.url, {waitUntil: "load"});
  const back = await waitFor("the menu after the reload", s => s.scene === "Menu", opt.timeout);
  check("progress survives a reload", back.currentLevel === saved.currentLevel && back.coins === saved.coins,
        `level ${back.currentLevel} (saved ${saved.currentLevel}), coins ${back.coins} (saved ${saved.coins})`);
} catch (e) {
  failedHard = true;
  check("the page runs", false, e.message);
} finally {
  await browser.close();
}

for (const [k, v] of Object.entries(metrics)) console.log(`web-bench: ${k} ${typeof v === "number" ? +v.toFixed(3) : v}`);
fs.writeFileSync(path.join(opt.out, "bench.json"), JSON.stringify(metrics, null, 1) + "\n");
const passed = results.filter(r => r.ok).length, failed = results.length - passed;
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed || failedHard ? 1 : 0);
