// Serves a site (build-web/site/) with Debian's nginx, as a deployment does (web/nginx/spinshot.conf,
// with the site's nginx-page.conf as its spinshot-page.conf), run as the current user in a folder of
// its own: no system configuration, no root needed.
//
//   node web/serve.mjs [--site FOLDER] [--host ADDRESS] [--port N] [--leaderboard HOST:PORT]
//
// serves until it is stopped (Ctrl-C), passing /lb/... and /probe to the leaderboard service at
// HOST:PORT (default 127.0.0.1:8741). The browser tests import startSite().
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { copyFile, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { createConnection, createServer } from 'node:net';
import { tmpdir, userInfo } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const nginx = process.env.NGINX ?? '/usr/sbin/nginx';
const brotliModule = '/usr/lib/nginx/modules/ngx_http_brotli_static_module.so';

// What each request sent, for the tests: the path, the status, the bytes sent (headers and body) and
// the body's Content-Encoding.
const logFormat = "'$request_uri $status $bytes_sent $body_bytes_sent \"$sent_http_content_encoding\"'";

function configuration({ site, host, port, leaderboard, folder }) {
  const listen = host.includes(':') ? `[${host}]:${port}` : `${host}:${port}`;
  return `# Made by web/serve.mjs for one run.
${process.getuid?.() === 0 ? `user ${userInfo().username};  # the workers read the site as its owner\n` : ''}\
${existsSync(brotliModule) ? `load_module ${brotliModule};\n` : ''}\
daemon off;
worker_processes 1;
pid ${folder}/nginx.pid;
error_log ${folder}/error.log warn;
events { worker_connections 256; }
http {
    log_format spinshot ${logFormat};
    access_log ${folder}/access.log spinshot;
    client_body_temp_path ${folder}/body;
    proxy_temp_path ${folder}/proxy;
    fastcgi_temp_path ${folder}/fastcgi;
    uwsgi_temp_path ${folder}/uwsgi;
    scgi_temp_path ${folder}/scgi;
    sendfile on;
    upstream spinshot_leaderboard { server ${leaderboard}; }
    server {
        listen ${listen};
        root ${resolve(site)};
        include ${join(here, 'nginx', 'spinshot.conf')};
    }
}
`;
}

export async function freePort() {
  const probe = createServer();
  await new Promise((ok) => probe.listen(0, '127.0.0.1', ok));
  const { port } = probe.address();
  await new Promise((ok) => probe.close(ok));
  return port;
}

function accepts(host, port) {
  return new Promise((ok) => {
    const socket = createConnection({ host: host === '0.0.0.0' ? '127.0.0.1' : host, port });
    socket.on('connect', () => { socket.destroy(); ok(true); });
    socket.on('error', () => ok(false));
  });
}

// Starts nginx on HOST:PORT for the site; resolves once it accepts connections to
// { url, accessLog(), close() }: accessLog() reads the requests so far, as
// [{ path, status, bytesSent, bodyBytes, encoding }].
export async function startSite({ site, host = '127.0.0.1', port, leaderboard = '127.0.0.1:8741' }) {
  port ??= await freePort();
  const folder = await mkdtemp(join(tmpdir(), 'spinshot-nginx-'));
  const conf = join(folder, 'nginx.conf');
  await writeFile(conf, configuration({ site, host, port, leaderboard, folder }));
  await copyFile(join(site, 'nginx-page.conf'), join(folder, 'spinshot-page.conf'));
  const server = spawn(nginx, ['-p', folder, '-c', conf, '-e', join(folder, 'error.log')], { stdio: 'inherit' });
  let exited = null;
  server.on('exit', (code) => { exited = code; });
  const end = Date.now() + 10000;
  while (!(await accepts(host, port))) {
    if (exited !== null || Date.now() > end) {
      const log = await readFile(join(folder, 'error.log'), 'utf8').catch(() => '');
      server.kill();
      throw new Error(`nginx did not start on ${host}:${port} (${exited ?? 'no answer'}): ${log}`);
    }
    await new Promise((ok) => setTimeout(ok, 50));
  }
  return {
    url: `http://${host.includes(':') ? `[${host}]` : host}:${port}/`,
    port,
    accessLog: async () => (await readFile(join(folder, 'access.log'), 'utf8')).split('\n').filter(Boolean).map((line) => {
      const [path, status, bytesSent, bodyBytes, encoding] = line.split(' ');
      return { path, status: Number(status), bytesSent: Number(bytesSent), bodyBytes: Number(bodyBytes), encoding: encoding.replaceAll('"', '') };
    }),
    close: async () => {
      if (exited === null) {
        const gone = new Promise((ok) => server.once('exit', ok));
        server.kill('SIGQUIT');  // nginx's graceful stop
        await gone;
      }
      await rm(folder, { recursive: true, force: true });
    },
  };
}

function options(args) {
  const given = { site: join(here, '..', 'build-web', 'site'), host: '127.0.0.1', port: 8000, leaderboard: '127.0.0.1:8741' };
  for (let i = 0; i < args.length; i += 2) {
    const key = { '--site': 'site', '--host': 'host', '--port': 'port', '--leaderboard': 'leaderboard' }[args[i]];
    if (!key || args[i + 1] === undefined) {
      console.error('usage: node web/serve.mjs [--site FOLDER] [--host ADDRESS] [--port N] [--leaderboard HOST:PORT]');
      process.exit(2);
    }
    given[key] = key === 'port' ? Number(args[i + 1]) : args[i + 1];
  }
  if (!Number.isInteger(given.port) || given.port < 1 || given.port > 65535) {
    console.error(`serve: --port wants a port number (1 to 65535), not ${JSON.stringify(process.argv[process.argv.indexOf('--port') + 1])}`);
    process.exit(2);
  }
  if (!existsSync(join(given.site, 'index.html'))) {
    console.error(`serve: no site in ${given.site} (scripts/build-web makes one)`);
    process.exit(2);
  }
  return given;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const given = options(process.argv.slice(2));
  const site = await startSite(given);
  console.log(`serve: ${given.site} on ${site.url} (the leaderboard at ${given.leaderboard}); Ctrl-C stops it`);
  const stop = async () => { await site.close(); process.exit(0); };
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}
