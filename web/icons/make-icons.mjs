// Draws the page's icons from the game itself: a level of the built site (build-web/site, or the folder
// given) in headless Chromium, the gun in its rings cut out square, at each icon's size. Run by
// scripts/make-web-icons; the icons are kept in web/icons/ and go into every site.
import { writeFile } from 'node:fs/promises';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium } from '../test/harness.mjs';
import { startSite } from '../serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = await startSite({ site: resolve(process.argv[2] ?? join(here, '../../build-web/site')) });
const icons = { 'icon-512.png': 512, 'icon-192.png': 192, 'apple-touch-icon.png': 180 };
const level = 12;  // three rings of both colours around the gun
const browser = await launchChromium();
try {
  for (const [name, size] of Object.entries(icons)) {
    // The square around the rings, 76 % of the game's width (the gun sits a little above the middle
    // of its height), 256 points wide, so that each icon's size is a whole number of points' pixels.
    const side = 256, width = Math.round(side / 0.76);
    const context = await browser.newContext({ viewport: { width, height: 844 }, deviceScaleFactor: size / side, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    await page.goto(site.url);
    const wait = async (probe) => { for (;;) { const v = await page.evaluate(probe).catch(() => null); if (v) return v; await page.waitForTimeout(50); } };
    await wait(() => window.spinshot && window.spinshot('state').scene === 'Home');
    await page.evaluate((l) => { window.spinshot(`setpref TARNWICK_SAVED_LEVEL ${l}`); window.spinshot('load Ingame'); }, level);
    await wait(() => window.spinshot('state').ingameState === 'Ingame_Playing');
    await page.waitForTimeout(1500);  // the rings grown in and turned a little
    const r = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
    const centre = { x: r.left + r.width / 2, y: r.top + r.height * 0.485 };
    const png = await page.screenshot({ clip: { x: centre.x - side / 2, y: centre.y - side / 2, width: side, height: side } });
    await writeFile(join(here, name), png);
    console.log(`make-icons: ${name} (${size} px)`);
    await context.close();
  }
} finally {
  await browser.close();
  await site.close();
}
