// Makes the site a web server serves, from the program emscripten linked and the page's own files:
//
//   node web/make-site.mjs PROGRAM-FOLDER SITE-FOLDER
//
// PROGRAM-FOLDER holds spinshot.js, spinshot.wasm and spinshot.data. The site gets them under names
// that carry the build (spinshot.<build>.js, ...), so that a server may let browsers keep them for a
// year; the page, its service worker, the manifest, the icons and the settings keep their names and
// are asked for afresh. The build is a hash of everything the site is made of but the settings, which
// a deployment edits. Every other file but the pictures is also written compressed beside itself
// (NAME.gz, NAME.br) for the server to send as it is; nginx-page.conf holds the page's headers for the
// site's server (not a file of the site: the offline cache leaves it out). The site folder is emptied first: no file of an
// older build stays behind.
import { createHash } from 'node:crypto';
import { mkdir, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import { dirname, extname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const here = dirname(fileURLToPath(import.meta.url));
const [programFolder, siteFolder] = process.argv.slice(2);
if (!programFolder || !siteFolder) {
  console.error('usage: node web/make-site.mjs PROGRAM-FOLDER SITE-FOLDER');
  process.exit(2);
}

const programFiles = ['spinshot.js', 'spinshot.wasm', 'spinshot.data'];
const pageFiles = ['index.html', 'sw.js', 'manifest.webmanifest'];
const pictures = ['icons/icon-192.png', 'icons/icon-512.png', 'icons/apple-touch-icon.png'];

const read = async (folder, names) => Object.fromEntries(await Promise.all(names.map(async (n) => [n, await readFile(join(folder, n))])));
const program = await read(programFolder, programFiles);
const page = await read(here, pageFiles);
const icons = await read(here, pictures);

const hash = createHash('sha256');
for (const part of [program, page, icons]) {
  for (const [name, bytes] of Object.entries(part)) hash.update(name).update(bytes);
}
const build = hash.digest('hex').slice(0, 16);
const builtName = (name) => name.replace(/^spinshot\./, `spinshot.${build}.`);

// The page's placeholders: the build, the program's files by their new names and the bytes the
// loading bar counts (the wasm and the data as the browser hands them over, uncompressed).
const fill = (text) => text
  .replaceAll('@BUILD@', build)
  .replaceAll('@JS@', builtName('spinshot.js'))
  .replaceAll('@WASM@', builtName('spinshot.wasm'))
  .replaceAll('@DATA@', builtName('spinshot.data'))
  .replaceAll('@LOADED_BYTES@', String(program['spinshot.wasm'].length + program['spinshot.data'].length));

const site = new Map();  // name in the site -> bytes
for (const [name, bytes] of Object.entries(program)) site.set(builtName(name), bytes);
for (const [name, bytes] of Object.entries(icons)) site.set(name.replace(/^icons\//, ''), bytes);
site.set('settings.json', await readFile(join(here, 'settings.json')));
site.set('index.html', Buffer.from(fill(page['index.html'].toString())));
site.set('manifest.webmanifest', page['manifest.webmanifest']);
// What the service worker keeps for an offline start: the page first (it is checked for being this
// build's), then everything it loads.
const offlineFiles = ['./', ...[...site.keys()].filter((n) => n !== 'index.html')];
site.set('sw.js', Buffer.from(fill(page['sw.js'].toString()).replace('@FILES@', JSON.stringify(offlineFiles))));

await rm(siteFolder, { recursive: true, force: true });
await mkdir(siteFolder, { recursive: true });
const compressed = (bytes, name) => {
  // Pictures are compressed already; the settings stay alone, so that a deployment edits one file.
  if (extname(name) === '.png' || name === 'settings.json') return [];
  const gz = gzipSync(bytes, { level: 9 });
  const br = brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  });
  // A compressed copy no smaller than the file is left out: the server then sends the file.
  return [[`${name}.gz`, gz], [`${name}.br`, br]].filter(([, b]) => b.length < bytes.length);
};
await Promise.all([...site].flatMap(([name, bytes]) => [[name, bytes], ...compressed(bytes, name)])
  .map(([name, bytes]) => writeFile(join(siteFolder, name), bytes)));
// For the site's server (web/nginx/spinshot.conf includes it in the page's answer): the page's
// headers name the wasm, so that the browser asks for it as soon as they are in, before the page's
// script runs; the script's own fetch of it then takes over that download.
await writeFile(join(siteFolder, 'nginx-page.conf'), `# The page's headers for build ${build} (made by web/make-site.mjs).
add_header Link "<${builtName('spinshot.wasm')}>; rel=preload; as=fetch; crossorigin" always;
`);
console.log(`make-site: build ${build}, ${(await readdir(siteFolder)).length} files in ${siteFolder}`);
