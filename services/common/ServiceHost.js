// Hosts the local services in one process: opens the shared storage with every service's migrations,
// makes the token keys, asks each service module for its request handler and serves each port with the
// handlers of the services placed on it (several services may share a port, such as the marketplace and
// the reward verification). A service module exports
//   migrations: the list of its schema migrations (see storage/migrate.js), and
//   createService(context) -> { handle(req, res, url) -> Promise<boolean handled>, listening?(baseUrl),
//                               close?() }
// where context is { config, storage, clock, tokens, log }.
import http from 'node:http';
import { systemClock } from './clock.js';
import { sendJson } from './http.js';
import { openStorage } from './storage/Storage.js';
import { revocationMigrations } from './tokens/Revocations.js';
import { createTokenService } from './tokens/TokenService.js';

const consoleLog = (line) => console.log(line);
const purgeIntervalMs = 3600 * 1000;

function listen(server, port, host) {
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      server.off('error', reject);
      resolve(server.address().port);
    });
  });
}

// entries: [{ name, port, group?, module }] with module the imported service module; entries of one
// group (by default: of one port number) share a server.
// Resolves to { urls: { name: baseUrl }, services: { name: instance }, context, close() }.
export async function startServices({ config, entries, clock = systemClock, log = consoleLog }) {
  // A shared migration of common/ listed by several services (the view tickets) is applied once.
  const migrations = [...new Set([...revocationMigrations, ...entries.flatMap((entry) => entry.module.migrations ?? [])])];
  const storage = await openStorage(config, { migrations, clock });
  const tokens = createTokenService({ config, storage, clock });
  const context = { config, storage, clock, tokens, log };

  const services = [];
  const servers = [];
  const urls = {};
  try {
    for (const entry of entries) services.push({ ...entry, instance: await entry.module.createService(context) });
    const byPort = new Map();
    for (const service of services) {
      const key = service.group ?? service.port;
      byPort.set(key, [...(byPort.get(key) ?? []), service]);
    }
    for (const group of byPort.values()) {
      const port = group[0].port;
      const server = http.createServer((req, res) => dispatch(group, req, res, log));
      server.keepAliveTimeout = 5000;
      server.headersTimeout = 10000;
      server.requestTimeout = 15000;
      const bound = await listen(server, port, config.bindHost);
      servers.push(server);
      for (const service of group) {
        urls[service.name] = `http://${config.bindHost}:${bound}`;
        service.instance.listening?.(urls[service.name]);
        log(`${service.name} listening on ${urls[service.name]}`);
      }
    }
  } catch (error) {
    await closeAll(servers, services, storage);
    throw error;
  }
  const instances = Object.fromEntries(services.map((service) => [service.name, service.instance]));
  // Revoked token ids are kept only while their tokens could still be presented.
  const purge = setInterval(() => tokens.revocations.purgeExpired().catch((error) => log(`revocation purge failed: ${error.message}`)), purgeIntervalMs);
  purge.unref();
  const close = () => {
    clearInterval(purge);
    return closeAll(servers, services, storage);
  };
  return { urls, context, services: instances, close };
}

async function dispatch(group, req, res, log) {
  try {
    const url = new URL(req.url, 'http://localhost');
    for (const service of group) {
      if (await service.instance.handle(req, res, url)) return;
    }
    sendJson(res, 404, { message: 'not found' });
  } catch (error) {
    log(`request ${req.method} ${req.url?.slice(0, 200)} failed: ${error.stack ?? error}`);
    if (!res.headersSent) sendJson(res, 500, { message: 'internal error' });
    else res.destroy();
  }
}

async function closeAll(servers, services, storage) {
  await Promise.all(
    servers.map(
      (server) =>
        new Promise((resolve) => {
          server.close(resolve);
          server.closeAllConnections();
        }),
    ),
  );
  for (const service of services) await service.instance.close?.();
  await storage.close();
}
