// Draws the page's PNG icons from the game's logo in headless Chromium:
//   node tests/web/icons.js   (writes web/icon-{192,512}.png and web/icon-maskable-{192,512}.png)
// The plain ones are the round logo on a clear ground; the maskable ones fill the square with the
// page's colour and keep the logo inside the middle 80% that every launcher's mask leaves whole.
"use strict";
const fs = require("fs");
const path = require("path");
const { launch } = require("./driver");

const root = path.resolve(__dirname, "../..");
const logo = fs.readFileSync(path.join(root, "assets/art/splash_logo.svg"), "utf8");

async function main() {
  const browser = await launch();
  try {
    for (const size of [192, 512]) {
      for (const maskable of [false, true]) {
        const page = await browser.newPage({viewport: {width: size, height: size}, deviceScaleFactor: 1});
        const inner = maskable ? Math.round(size * 0.72) : size;
        await page.setContent(`<html><body style="margin:0;width:${size}px;height:${size}px;display:flex;` +
          `align-items:center;justify-content:center;background:${maskable ? "#1f1a33" : "transparent"}">` +
          `<img style="width:${inner}px;height:${inner}px" src="data:image/svg+xml;base64,` +
          `${Buffer.from(logo).toString("base64")}"></body></html>`);
        await page.evaluate(() => document.querySelector("img").decode());
        const name = `icon-${maskable ? "maskable-" : ""}${size}.png`;
        await page.screenshot({path: path.join(root, "web", name), omitBackground: !maskable});
        await page.close();
      }
    }
  } finally {
    await browser.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
