// Drives the browser build in the system's headless Chromium and checks it through the page:
//   1. the consent page of a first start appears as on the desktop, and a touch on its agree
//      button opens the menu (audio runs after that first touch);
//   2. the menu appears, and its picture matches the desktop's offscreen picture of the menu;
//   3. a scripted autoplay run wins a level, and its sounds reach the page's audio output;
//   4. the progress it saved survives a page reload, and a visit that cannot read it leaves it be;
//   5. the game's HTTP requests reach the stand-in services through the browser (--services URL);
//   6. in a desktop window the canvas keeps the game's aspect;
//   7. on a phone-sized screen (a fresh profile) the canvas fills the screen at the device's pixel
//      ratio, a second finger presses nothing, refusing the agreement ends the game with a way
//      back in, and touches alone agree, start and win a level;
//   8. 分享 on that win panel makes a clip in the page (a replay in a hidden frame, recorded by the
//      browser's media recorder): a 360x640 video of about 4 s that shows the level, offered for
//      download; a browser without a media recorder gets a clear toast and plays on.
//   9. a run recorded with ?record is downloaded from the page and replayed in the browser, from a
//      picked file and from the site, to the same summary with every state digest matched; the
//      desktop binary refuses it (and the page a desktop recording) with the reason; a damaged
//      recording and an address on another origin are refused; a tab killed while it records
//      leaves its run in the page's storage up to shortly before the kill, and that replays; the
//      developer's gesture in a development installation offers a bug report for download, and
//      it replays.
// Reports start-up time and frames per second. Prints "N passed, N failed" at the end.
//
//   node web-test.mjs --url http://127.0.0.1:PORT/ --reference DIR --out DIR [--services URL]
//        [--bin DESKTOP-BINARY --site DIR]
// (the reference folder holds the desktop's consent-native.png and menu-native.png; the site is
// the folder the page is served from, with a recordings/ folder holding desktop.recording)
import {spawnSync} from "node:child_process";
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

// The helpers of one page: its run state, waiting for a state, pictures of its canvas, and touches
// on the game's buttons where a player would touch them.
function pageTools(page, logName) {
  const log = fs.createWriteStream(path.join(opt.out, logName));
  page.on("console", m => log.write(m.text() + "\n"));
  page.on("pageerror", e => log.write("pageerror: " + e.message + "\n"));
  page.on("dialog", d => d.accept());
  const t = {page};
  t.summary = () => page.evaluate(() => window.dartsliceSummary ? window.dartsliceSummary() : {phase: "loading"});
  t.waitFor = async (what, pred, seconds) => {
    const end = Date.now() + seconds * 1000;
    let s = {};
    while (Date.now() < end) {
      s = await t.summary().catch(() => ({}));
      if (pred(s)) return s;
      await sleep(200);
    }
    throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(s)}`);
  };
  t.canvas = () => page.$eval("#canvas", c => {
    const r = c.getBoundingClientRect();
    return {x: r.x, y: r.y, width: r.width, height: r.height, pixelsWide: c.width, pixelsHigh: c.height};
  });
  t.shot = async name => {
    const file = path.join(opt.out, name), c = await t.canvas();
    await page.screenshot({path: file, clip: {x: c.x, y: c.y, width: c.width, height: c.height}});
    return file;
  };
  // Where on the page a touch presses the button at a scene path, once it is up.
  t.button = async (scenePath, seconds = 30) => {
    const end = Date.now() + seconds * 1000;
    let w = {};
    while (Date.now() < end) {
      w = await page.evaluate(p => window.dartsliceWidget(p), scenePath).catch(() => ({}));
      if (w.up) {
        const c = await t.canvas();
        return {x: c.x + w.x * c.width / w.width, y: c.y + w.y * c.height / w.height};
      }
      await sleep(200);
    }
    throw new Error(`the button ${scenePath} never came up (${JSON.stringify(w)})`);
  };
  t.tapButton = async scenePath => {
    const at = await t.button(scenePath);
    await page.touchscreen.tap(at.x, at.y);
  };
  t.storageSettled = () => page.evaluate(() => {
    const s = window.Module && Module.dartsliceStorage;
    return !!s && s.ready && !s.busy && s.stored >= s.asked;
  });
  // The samples the game hands to the page's audio output: how many buffers carried sound.
  t.listen = () => page.evaluate(() => {
    const node = Module.SDL2 && Module.SDL2.audio && Module.SDL2.audio.scriptProcessorNode;
    if (!node) return false;
    const heard = window.dartsliceHeard = {buffers: 0, loud: 0, peak: 0};
    const fill = node.onaudioprocess;
    node.onaudioprocess = e => {
      fill(e);
      let peak = 0;
      for (let ch = 0; ch < e.outputBuffer.numberOfChannels; ch++)
        for (const v of e.outputBuffer.getChannelData(ch)) peak = Math.max(peak, Math.abs(v));
      heard.buffers++;
      if (peak > 0.01) heard.loud++;
      heard.peak = Math.max(heard.peak, peak);
    };
    return true;
  });
  t.heard = () => page.evaluate(() => Object.assign({}, window.dartsliceHeard));
  return t;
}

// From the menu: 开始游戏, 关卡模式, the level's own start control, then swipes across the middle of
// the road, where the first figure walks up, until the level ends.
async function winByTouch(p, cutShot) {
  await p.tapButton("/Canvas/TitlePanel/StartSelectButton");
  await p.tapButton("/Canvas/SelectPanel/LevelModeButton");
  await p.waitFor("the game scene on the phone", s => s.scene === "Game", 60);
  await p.tapButton("/Canvas/MainUI/StartButton");
  const playing = await p.waitFor("the level on the phone", s => s.levelActive, 60);
  const startedAt = Date.now();
  let swipes = 0, end = playing;
  for (; swipes < 30 && !end.won && !end.lost; swipes++) {
    const y = 844 * (0.45 + 0.05 * (swipes % 4)), dir = swipes % 2 ? 1 : -1;
    await p.page.touchscreen.touchStart(195 - 70 * dir, y + 15 * dir);
    for (let k = 1; k <= 5; k++) {
      await p.page.touchscreen.touchMove(195 - 70 * dir + 28 * k * dir, y + 15 * dir - 6 * k * dir);
      await sleep(16);
    }
    await p.page.touchscreen.touchEnd();
    if (swipes === 0 && cutShot) await p.shot(cutShot);
    await sleep(900);
    end = await p.summary();
  }
  return {playing, end, swipes, startedAt};
}

// The clip the page made: what the page reports, and what a video element makes of it (its size,
// its length, and a picture of it at `at` seconds as a PNG data address).
async function clipOf(page, at) {
  return page.evaluate(async at => {
    const c = window.dartsliceClip && window.dartsliceClip();
    if (!c) return null;
    const v = document.createElement("video");
    v.muted = true;
    v.src = URL.createObjectURL(c.file);
    await new Promise((ok, fail) => { v.onloadeddata = ok; v.onerror = () => fail(new Error("the video does not load")); });
    const seek = t => new Promise(ok => { v.onseeked = ok; v.currentTime = t; });
    // A recorded file may not say its length: seeking past the end finds it.
    if (!isFinite(v.duration)) {
      await seek(1e6);
      await seek(0);
    }
    const duration = v.duration;
    // Played up to the moment (a picture drawn right after a seek may not be decoded yet).
    await v.play();
    while (v.currentTime < at && !v.ended) await new Promise(ok => setTimeout(ok, 20));
    v.pause();
    const pic = document.createElement("canvas");
    pic.width = v.videoWidth;
    pic.height = v.videoHeight;
    pic.getContext("2d").drawImage(v, 0, 0);
    const offer = document.getElementById("clip-offer");
    return {name: c.name, type: c.type, size: c.size, frames: c.frames, duration, width: v.videoWidth, height: v.videoHeight,
            picture: pic.toDataURL("image/png"), offered: getComputedStyle(offer).display !== "none", offerText: offer.innerText};
  }, at);
}

const AGREE = "/QZR/Canvas/pag_Protocol/Panel/pag_btn/btn_ok";

// The summary without what only the page adds (where the run stands, a replay's own figures).
const playSummary = s => { const {phase, replay, ...rest} = s; return JSON.stringify(rest); };

async function recordAndReplay() {
  const downloads = path.join(opt.out, "downloads");
  fs.rmSync(downloads, {recursive: true, force: true});
  fs.mkdirSync(downloads, {recursive: true});
  const profile = await browser.createBrowserContext({downloadBehavior: {policy: "allow", downloadPath: downloads}});
  const open = async (query, logName) => {
    const page = await profile.newPage();
    await page.setViewport({width: Number(opt.width), height: Number(opt.height), deviceScaleFactor: 1, hasTouch: true});
    const t = pageTools(page, logName);
    await page.goto(new URL(query, opt.url).href, {waitUntil: "load"});
    return t;
  };
  // Clicks a button of the developer's bar and waits for the file it downloads.
  const downloadBy = async (t, selector, name) => {
    const before = new Set(fs.readdirSync(downloads));
    await (await t.page.waitForSelector(selector, {visible: true, timeout: 60000})).click();
    const end = Date.now() + 30000;
    while (Date.now() < end) {
      const got = fs.readdirSync(downloads).filter(f => !before.has(f) && !f.endsWith(".crdownload"));
      if (got.length) {
        const file = path.join(opt.out, name);
        fs.copyFileSync(path.join(downloads, got[0]), file);
        return file;
      }
      await sleep(200);
    }
    throw new Error(`nothing was downloaded by ${selector}`);
  };
  const lines = file => fs.readFileSync(file, "utf8").split("\n").filter(l => l);
  // A replay of a picked file, or of ?replay=ADDRESS, to its end.
  const replay = async (query, file, logName, shotAt) => {
    const t = await open(query, logName);
    if (file) await (await t.page.waitForSelector("#replay-file")).uploadFile(file);
    let shot = false;
    const end = await t.waitFor("the replay's end", s => {
      if (shotAt && !shot && s.frames >= shotAt) { shot = true; t.shot("replay.png").catch(() => {}); }
      return s.phase === "ended";
    }, opt.timeout);
    const text = await t.page.$eval("#ended-text", e => e.textContent);
    await t.page.close();
    return {end, text};
  };

  // A recorded run of the bot, downloaded from the bar once it has ended, with the bug report its
  // end wrote (?report-on-exit): the same frames.
  const rec = await open("?autoplay&levels=1&seed=7&frames=900&record&report-on-exit", "console-record.log");
  await rec.waitFor("the recorded run", s => s.phase === "running", opt.timeout);
  const recorded = await rec.waitFor("the recorded run's end", s => s.phase === "ended", opt.timeout);
  const recording = await downloadBy(rec, "#dev-recording", "browser.recording");
  const exitReport = await downloadBy(rec, "#dev-report", "exit-report.recording");
  await rec.page.close();
  const header = JSON.parse(lines(recording)[0]);
  const bytes = fs.statSync(recording).size;
  check("a browser run is recorded and downloaded whole",
        recorded.won && header.platform === "browser" && lines(recording).at(-1) === '{"end":900}' && bytes < 100000,
        `${bytes} bytes, platform ${header.platform}, last line ${lines(recording).at(-1)}`);
  check("its report at exit holds the same frames",
        JSON.stringify(lines(exitReport).slice(1)) === JSON.stringify(lines(recording).slice(1)),
        `${lines(exitReport).length} lines, the recording ${lines(recording).length}`);

  // A recording tab killed mid-run (its renderer crashed): the next visit with ?record lists what
  // reached the page's storage, which holds the run up to at most a second or two before the kill
  // and replays up to its last frame.
  const killed = await open("?autoplay&seed=3&record", "console-killed.log");
  await killed.waitFor("the run to be killed", s => s.phase === "running" && s.frames >= 300, opt.timeout);
  const keptBy = await killed.summary();
  await sleep(2500);
  const atKill = await killed.summary();
  (await killed.page.createCDPSession()).send("Page.crash").catch(() => {});
  await sleep(1000);
  await killed.page.close().catch(() => {});
  const next = await open("?record", "console-after-kill.log");
  await next.page.waitForSelector(".dev-stored", {timeout: 60000});
  const before = new Set(fs.readdirSync(downloads));
  await next.page.evaluate(() => { const b = document.querySelectorAll(".dev-stored"); b[b.length - 1].click(); });
  let cut = "";
  for (const end = Date.now() + 30000; !cut && Date.now() < end; await sleep(200)) {
    const got = fs.readdirSync(downloads).filter(f => !before.has(f) && !f.endsWith(".crdownload"));
    if (got.length) { cut = path.join(opt.out, "killed.recording"); fs.copyFileSync(path.join(downloads, got[0]), cut); }
  }
  await next.page.close();
  const cutLines = cut ? lines(cut) : [];
  const lastFrame = cutLines.length > 1 ? JSON.parse(cutLines.at(-1)).f : -1;
  metrics.killedTabLostFrames = atKill.frames - lastFrame;
  metrics.killedTabLostSeconds = (atKill.frames - lastFrame) / Math.max(1, (atKill.frames - keptBy.frames) / 2.5);
  check("a killed recording tab keeps the run up to shortly before the kill", lastFrame >= keptBy.frames && !cutLines.some(l => l.startsWith('{"end"')),
        `last recorded frame ${lastFrame}, ${keptBy.frames} 2.5 s before the kill, ${atKill.frames} at it`);
  const cutReplay = cut ? await replay("?replay", cut, "console-replay-killed.log") : {end: {replay: {}}, text: ""};
  check("the killed tab's recording replays up to its last frame",
        cutReplay.end.phase === "ended" && !cutReplay.end.replay.diverged && cutReplay.end.frames === lastFrame + 1,
        `${cutReplay.end.frames} frames, ${cutReplay.end.replay.digestsMatched} digests matched; ${cutReplay.text}`);

  // Replayed from the picked file, then from the site: same summary, every digest matched.
  const digests = lines(recording).filter(l => l.includes('"d":{')).length;
  const picked = await replay("?replay", recording, "console-replay.log", 400);
  check("a picked recording replays in the browser to the same summary",
        !picked.end.replay.diverged && picked.end.replay.digestsMatched === digests && playSummary(picked.end) === playSummary(recorded),
        `${picked.end.replay.digestsMatched} of ${digests} digests matched; ${picked.text}`);
  fs.copyFileSync(recording, path.join(opt.site, "recordings", "browser.recording"));
  const fromSite = await replay("?replay=recordings/browser.recording", null, "console-replay-site.log");
  check("a recording on the page's site replays in the browser to the same summary",
        !fromSite.end.replay.diverged && playSummary(fromSite.end) === playSummary(recorded),
        `${fromSite.end.replay.digestsMatched} digests matched`);

  // The desktop binary refuses the browser's recording, and the page the desktop's, saying why.
  if (opt.bin) {
    const data = fs.mkdtempSync(path.join(opt.out, "replay-"));
    const r = spawnSync(opt.bin, ["--replay", recording, "--summary", "--data-dir", data],
                        {encoding: "utf8", env: {...process.env, ASAN_OPTIONS: "detect_leaks=0", SDL_AUDIODRIVER: "dummy"}});
    fs.rmSync(data, {recursive: true, force: true});
    const says = (r.stderr || "").split("\n").find(l => l.includes("cannot replay")) || "";
    check("the desktop refuses a browser recording with the reason",
          r.status === 1 && says.includes("recorded in the browser build and replays exactly only there"), says);
  }
  const desktop = await replay("?replay=recordings/desktop.recording", null, "console-replay-desktop.log");
  check("the page refuses a desktop recording with the reason",
        desktop.end.phase === "ended" && desktop.text.includes("recorded in the desktop build and replays exactly only there"),
        desktop.text);
  const damagedFile = path.join(opt.site, "recordings", "damaged.recording");
  fs.writeFileSync(damagedFile, lines(recording)[0] + "\n" + '{"f":3,"p":[1,0.5' + "\n" + lines(recording)[1] + "\n");
  const damaged = await replay("?replay=recordings/damaged.recording", null, "console-replay-damaged.log");
  check("a damaged recording is refused with a clear line", damaged.text.includes("cannot replay") && damaged.text.includes("line 2"),
        damaged.text);

  // An address on another origin is refused before anything is asked of it.
  if (opt.services) {
    const foreign = await open("?replay=" + encodeURIComponent(opt.services + "/run.recording"), "console-replay-foreign.log");
    await sleep(1500);
    const status = await foreign.page.$eval("#status", e => e.textContent);
    await foreign.page.close();
    let asked = [];
    try { asked = await (await fetch(opt.services + "/requests")).json(); } catch (e) {}
    check("a replay address on another origin is refused and never fetched",
          status.includes("无法回放") && status.includes("is not on this page's site") && !asked.includes("/run.recording"), status);
  }

  // The developer's gesture in a development installation (which goes straight to the menu): the
  // pointer held in the top-left corner for three seconds writes a bug report; the bar offers it
  // and the page's log for download, and the report replays.
  const dev = await open("?android=VivoDev", "console-dev.log");
  await dev.waitFor("the menu of the development installation", s => s.scene === "Menu", opt.timeout);
  await sleep(1000);
  const c = await dev.canvas();
  await dev.page.mouse.move(c.x + 10, c.y + 10);
  await dev.page.mouse.down();
  await sleep(3800);
  await dev.page.mouse.up();
  const report = await downloadBy(dev, "#dev-report", "report.recording");
  const log = await downloadBy(dev, "#dev-report-log", "report.log");
  await dev.page.close();
  const logText = fs.readFileSync(log, "utf8");
  check("the developer's gesture offers a bug report and the log for download",
        JSON.parse(lines(report)[0]).format === "dartslice-recording" && logText.includes("Bug report written: /data/reports/"),
        `${fs.statSync(report).size} bytes of report, ${logText.split("\n").length} lines of log`);
  const reportReplay = await replay("?replay", report, "console-replay-report.log");
  check("the bug report replays in the browser", reportReplay.end.phase === "ended" && !reportReplay.end.replay.diverged,
        `${reportReplay.end.frames} frames, ${reportReplay.end.replay.digestsMatched} digests matched; ${reportReplay.text}`);
  await profile.close();
}
try {
  const page = await browser.newPage();
  await page.setViewport({width: Number(opt.width), height: Number(opt.height), deviceScaleFactor: 1, hasTouch: true});
  const t = pageTools(page, "console.log");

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
    metrics[name.replace(/ (.)/g, (m, c) => c.toUpperCase()) + "DifferingShare"] = diff.share;
    check(`the ${name} matches the desktop's picture`, diff.share < 0.05,
          `${(100 * diff.share).toFixed(2)}% of pixels differ${diff.note ? " (" + diff.note + ")" : ""}`);
  };
  // What the first visit downloads: bytes on the wire (headers and compressed bodies) of every
  // response, and the coding each of the page's files came in.
  const network = await page.target().createCDPSession();
  await network.send("Network.enable");
  const wire = {bytes: 0, codings: {}};
  const urls = {};
  network.on("Network.responseReceived", e => {
    const h = Object.fromEntries(Object.entries(e.response.headers).map(([k, v]) => [k.toLowerCase(), v]));
    urls[e.requestId] = path.basename(new URL(e.response.url).pathname) || "index.html";
    wire.codings[urls[e.requestId]] = h["content-encoding"] || "identity";
  });
  network.on("Network.loadingFinished", e => { wire.bytes += e.encodedDataLength; });
  const t0 = Date.now();
  await page.goto(opt.url, {waitUntil: "load"});
  const first = await t.waitFor("the first scene", s => s.scene === "Start", opt.timeout);
  metrics.startupSeconds = (Date.now() - t0) / 1000;
  metrics.firstVisitTransferredBytes = wire.bytes;
  const plain = ["dartslice.wasm", "dartslice.data", "dartslice.js"].filter(f => wire.codings[f] !== "br");
  check("the page's files arrive Brotli-compressed", plain.length === 0,
        Object.entries(wire.codings).map(([f, c]) => `${f} ${c}`).join(", "));
  check("a first visit downloads at most 2.5 MB", wire.bytes <= 2500000, `${(wire.bytes / 1e6).toFixed(2)} MB`);
  await t.waitFor("the consent page to settle", s => s.frames >= first.frames + 60, 60);
  await sleep(3000);
  compare("consent page", await t.shot("consent.png"), "consent-native.png");
  const before = await audioState();
  await t.tapButton(AGREE);
  const atMenu = await t.waitFor("the menu after agreeing", s => s.scene === "Menu", 60);
  const after = await audioState();
  // (Headless Chromium may let audio run before any touch; what counts is that it runs after one.)
  check("audio runs after the first touch", after === "running", `${before} -> ${after}`);

  // 2. The menu: let it settle, count frames for a while, compare its picture.
  await t.waitFor("menu frames", s => s.frames >= atMenu.frames + 60, 60);
  await sleep(2000);
  const f0 = await t.summary(), ft0 = Date.now();
  await sleep(4000);
  const f1 = await t.summary();
  metrics.menuFps = (f1.frames - f0.frames) / ((Date.now() - ft0) / 1000);
  compare("menu", await t.shot("menu.png"), "menu-native.png");

  // 3. Autoplay wins a level (the same origin, so the same saved progress); what the game plays
  // meanwhile reaches the page's audio output.
  const ta = Date.now();
  const query = "?autoplay&levels=1&seed=7" + (opt.services ? "&services=" + encodeURIComponent(opt.services) : "");
  await page.goto(new URL(query, opt.url).href, {waitUntil: "load"});
  await t.waitFor("the autoplay run", s => s.phase === "running", opt.timeout);
  const listening = await t.listen();
  let cutShot = false;
  const won = await t.waitFor("a won level", s => {
    if (!cutShot && s.cuts > 0) { cutShot = true; t.shot("cut.png").catch(() => {}); }
    return s.levelsWon >= 1 && s.won;
  }, opt.timeout);
  metrics.levelSeconds = (Date.now() - ta) / 1000;
  metrics.levelFrames = won.frames;
  await sleep(1000);
  await t.shot("win.png");
  check("autoplay wins a level", won.levelsWon >= 1 && won.currentLevel >= 2,
        `level now ${won.currentLevel}, ${won.coins} coins, ${won.cuts} cuts`);
  const heard = listening ? await t.heard() : {};
  check("the level's sounds reach the page's audio output", heard.loud > 0,
        listening ? `${heard.loud} of ${heard.buffers} buffers with sound, peak ${(heard.peak || 0).toFixed(2)}` : "no audio output");
  const saved = await t.summary();
  const settleEnd = Date.now() + 10000;
  while (!(await t.storageSettled()) && Date.now() < settleEnd) await sleep(100);
  check("the saves are stored in the browser", await t.storageSettled());
  if (opt.services) {
    let asked = [];
    for (let i = 0; i < 3; i++) { // (the test's own question is asked again if the connection drops)
      try { asked = await (await fetch(opt.services + "/requests")).json(); break; } catch (e) { await sleep(500); }
    }
    check("the game's requests reach the services through the browser", asked.includes("/config/remote.json"),
          asked.join(" "));
  }

  // 4. A reload starts with the saved progress.
  await page.goto(opt.url, {waitUntil: "load"});
  const back = await t.waitFor("the menu after the reload", s => s.scene === "Menu", opt.timeout);
  check("progress survives a reload", back.currentLevel === saved.currentLevel && back.coins === saved.coins,
        `level ${back.currentLevel} (saved ${saved.currentLevel}), coins ${back.coins} (saved ${saved.coins})`);

  // A visit that cannot read the stored progress (the browser's storage fails to open once)
  // plays on from nothing, and leaves the stored progress as it was for the next visit.
  await page.goto("about:blank"); // (the game in this tab would store its own copy meanwhile)
  const unreadable = await browser.newPage();
  await unreadable.setViewport({width: Number(opt.width), height: Number(opt.height), deviceScaleFactor: 1, hasTouch: true});
  await unreadable.evaluateOnNewDocument(() => {
    const open = IDBFactory.prototype.open;
    let failed = false;
    IDBFactory.prototype.open = function(...a) {
      if (failed || a[0] !== "/data") return open.apply(this, a); // the data folder's database
      failed = true;
      throw new DOMException("the test keeps the storage shut once", "UnknownError");
    };
  });
  await unreadable.bringToFront();
  const u = pageTools(unreadable, "console-unreadable.log");
  await unreadable.goto(opt.url, {waitUntil: "load"});
  const fresh = await u.waitFor("the first scene without the stored progress", s => s.scene === "Start", opt.timeout);
  await u.tapButton(AGREE);
  await u.waitFor("the menu without the stored progress", s => s.scene === "Menu", 60);
  await sleep(2000); // the agreement and the menu's first start are saved meanwhile
  const unreadError = await unreadable.evaluate(() => Module.dartsliceStorage.error);
  await unreadable.close();
  await page.bringToFront();
  await page.goto(opt.url, {waitUntil: "load"});
  const kept = await t.waitFor("the next visit", s => s.scene === "Menu" || s.scene === "Start", opt.timeout);
  check("a visit that cannot read the stored progress leaves it as it was",
        fresh.currentLevel === 1 && !!unreadError && kept.currentLevel === saved.currentLevel && kept.coins === saved.coins,
        `that visit: level ${fresh.currentLevel} (${unreadError || "no error"}); next: level ${kept.currentLevel}, coins ${kept.coins}`);

  // 5. A desktop window, wider than a phone: the canvas keeps the game's 9:16, centred, and the
  // game draws at the new size.
  await t.waitFor("the menu", s => s.scene === "Menu", 60);
  await page.setViewport({width: 1280, height: 720, deviceScaleFactor: 1, hasTouch: true});
  await sleep(1500);
  const wide = await t.canvas();
  await t.button("/Canvas/TitlePanel/StartSelectButton");
  const gameWide = await page.evaluate(p => window.dartsliceWidget(p), "/Canvas/TitlePanel/StartSelectButton");
  check("a desktop window keeps the game's aspect, centred",
        wide.height === 720 && Math.abs(wide.width - 405) <= 1 && Math.abs(wide.x + wide.width / 2 - 640) <= 1 &&
        wide.pixelsWide === Math.round(wide.width) && gameWide.width === wide.pixelsWide && gameWide.height === 720,
        `canvas ${wide.width}x${wide.height} at x ${wide.x}, drawn ${wide.pixelsWide}x${wide.pixelsHigh}, game ${gameWide.width}x${gameWide.height}`);
  await t.shot("desktop-menu.png");
  await page.close();

  // 6. A phone: a fresh browser profile on a 390x844 screen at two device pixels per CSS pixel,
  // played with touches only, as a player would.
  const phoneProfile = await browser.createBrowserContext();
  const phone = await phoneProfile.newPage();
  await phone.setViewport({width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true});
  const p = pageTools(phone, "console-phone.log");
  const tp0 = Date.now();
  await phone.goto(opt.url, {waitUntil: "load"});
  await p.waitFor("the first scene on the phone", s => s.scene === "Start", opt.timeout);
  metrics.phoneStartupSeconds = (Date.now() - tp0) / 1000;
  const screen = await p.canvas();
  check("the canvas fills the phone's screen at its pixel ratio",
        screen.x === 0 && screen.y === 0 && screen.width === 390 && screen.height === 844 &&
        screen.pixelsWide === 780 && screen.pixelsHigh === 1688,
        `canvas ${screen.width}x${screen.height} at ${screen.x},${screen.y}, drawn ${screen.pixelsWide}x${screen.pixelsHigh}`);
  await sleep(2000);
  await p.shot("phone-consent.png");
  // Only the first finger counts: a second finger that lands on 同意 while the first rests on the
  // text above presses nothing.
  const agreeAt = await p.button(AGREE);
  const cdp = await phone.createCDPSession();
  const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", {type, touchPoints: points});
  const firstFinger = {x: 195, y: 300, id: 0}, secondFinger = {x: agreeAt.x, y: agreeAt.y, id: 1};
  await touch("touchStart", [firstFinger]);
  await sleep(100);
  await touch("touchStart", [firstFinger, secondFinger]);
  await sleep(200);
  await touch("touchMove", [firstFinger]); // the second finger lifts
  await sleep(100);
  await touch("touchEnd", []);
  await sleep(1500);
  const stayed = await p.summary();
  check("a second finger presses nothing", stayed.scene === "Start", `scene ${stayed.scene}`);
  // 不同意 (refuse) quits the game, as it closes the app on a phone; the page then offers the
  // way back in, and a touch on it brings the agreement back.
  await p.tapButton("/QZR/Canvas/pag_Protocol/Panel/pag_btn/btn_no");
  await p.waitFor("the game to end after the refusal", s => s.phase === "ended", 60);
  await sleep(500);
  const offer = await phone.$eval("#ended", e => ({shown: getComputedStyle(e).display !== "none", text: e.innerText}));
  await phone.screenshot({path: path.join(opt.out, "phone-refused.png")});
  const again = await phone.$eval("#again", b => { const r = b.getBoundingClientRect(); return {x: r.x + r.width / 2, y: r.y + r.height / 2}; });
  await Promise.all([phone.waitForNavigation({waitUntil: "load"}), phone.touchscreen.tap(again.x, again.y)]);
  const reopened = await p.waitFor("the agreement after coming back", s => s.scene === "Start", opt.timeout);
  check("refusing ends the game and the page offers the way back", offer.shown && reopened.phase === "running",
        `${offer.text.replace(/\s+/g, " ")} -> scene ${reopened.scene}`);
  await p.listen();
  await p.tapButton(AGREE);
  await p.waitFor("the menu on the phone", s => s.scene === "Menu", 60);
  await sleep(1500);
  await p.shot("phone-menu.png");
  const {playing, end, swipes, startedAt} = await winByTouch(p, "phone-cut.png");
  metrics.phoneFps = (end.frames - playing.frames) / ((Date.now() - startedAt) / 1000);
  await sleep(1000);
  await p.shot("phone-win.png");
  check("a level is won with touches on the phone", end.won && end.currentLevel === 2,
        `${swipes} swipes, level now ${end.currentLevel}, ${end.coins} coins`);
  const phoneHeard = await p.heard();
  check("the taps and cuts are heard on the phone", phoneHeard.loud > 0,
        `${phoneHeard.loud} of ${phoneHeard.buffers} buffers with sound`);

  // 8. 分享: the clip of the level's best moment, made in the page while the win panel waits.
  const tc0 = Date.now();
  await p.tapButton("/Canvas/EndUI/WinObj/ShareButton");
  let making = false;
  for (const clipEnd = Date.now() + opt.timeout * 1000; Date.now() < clipEnd;) {
    if (await phone.evaluate(() => !!(window.dartsliceClip && window.dartsliceClip()))) break;
    if (!making && Date.now() - tc0 > 8000) { making = true; await p.shot("phone-clip-making.png"); }
    await sleep(250);
  }
  metrics.clipSeconds = (Date.now() - tc0) / 1000;
  await sleep(500);
  await p.shot("phone-clip-ready.png");
  const clip = await clipOf(phone, 1.0).catch(e => ({error: e.message}));
  if (clip && clip.picture) fs.writeFileSync(path.join(opt.out, "phone-clip-frame.png"), Buffer.from(clip.picture.split(",")[1], "base64"));
  const clipPicture = clip && clip.picture ? isBlank(readPng(path.join(opt.out, "phone-clip-frame.png"))) : {blank: true, spread: 0};
  check("分享 makes a clip of the level in the page", !!clip && !clip.error && /^video\/(webm|mp4)$/.test(clip.type) &&
        clip.frames === 80 && clip.width === 360 && clip.height === 640 && clip.duration > 3 && clip.duration < 6 &&
        clip.size > 20000 && clip.size < 8000000 && !clipPicture.blank,
        clip ? (clip.error || `${clip.name}: ${clip.type}, ${clip.width}x${clip.height}, ${clip.frames} frames, ` +
                `${(+clip.duration).toFixed(2)} s, ${clip.size} bytes, picture spread ${clipPicture.spread.toFixed(1)}, ` +
                `made in ${metrics.clipSeconds.toFixed(1)} s`) : "no clip");
  check("the page offers the clip", !!clip && clip.offered && /视频已生成/.test(clip.offerText) && /(分享|下载)视频/.test(clip.offerText),
        clip ? clip.offerText : "no clip");
  const afterClip = await p.summary();
  check("the game plays on while the clip is made", afterClip.phase === "running" && afterClip.frames > end.frames + 60,
        `frames ${end.frames} -> ${afterClip.frames}`);
  await phoneProfile.close();

  // 8. A browser without a media recorder: 分享 says so, and the game goes on.
  const bare = await browser.createBrowserContext();
  const old = await bare.newPage();
  await old.setViewport({width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true});
  await old.evaluateOnNewDocument(() => { delete window.MediaRecorder; });
  const o = pageTools(old, "console-no-recorder.log");
  const lines = [];
  old.on("console", m => lines.push(m.text()));
  await old.goto(opt.url, {waitUntil: "load"});
  await o.waitFor("the first scene without a media recorder", s => s.scene === "Start", opt.timeout);
  await sleep(1500);
  await o.tapButton(AGREE);
  await o.waitFor("the menu without a media recorder", s => s.scene === "Menu", 60);
  await sleep(1000);
  const bareWin = await winByTouch(o, null);
  await sleep(1000);
  await o.tapButton("/Canvas/EndUI/WinObj/ShareButton");
  await sleep(1500);
  await o.shot("phone-no-recorder.png");
  const goesOn = await o.summary();
  check("without a media recorder 分享 says so and the game goes on",
        bareWin.end.won && lines.some(l => l.includes("Clip: this browser cannot record its canvas (no MediaRecorder)")) &&
        goesOn.phase === "running" && goesOn.frames > bareWin.end.frames,
        `won ${bareWin.end.won}, ${lines.filter(l => l.includes("Clip:")).join(" | ") || "no clip line"}`);
  await bare.close();

  // 9. Recording and replaying in the browser, in a profile of its own (its storage stays apart).
  if (opt.site) await recordAndReplay();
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
