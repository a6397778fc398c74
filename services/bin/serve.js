#!/usr/bin/env node
// Starts every local service whose module is present, on loopback by default: the marketplace (4100,
// with the reward verification beside it), the user pool (4101) and the ad network (4102). Ports and
// the bind address come from the settings (SKYWARD_MARKETPLACE_PORT, ...; port 0 picks a free port and
// the "listening on" lines tell which). SKYWARD_SERVICES=marketplace,userpool starts only those named.
import fs from 'node:fs';
import { fileURLToPath } from 'node:url';
import { loadConfig } from '../common/config.js';
import { startServices } from '../common/ServiceHost.js';

const services = [
  { name: 'marketplace', port: 'marketplacePort', path: '../marketplace/service.js' },
  { name: 'rewards', port: 'marketplacePort', path: '../rewards/service.js' },
  { name: 'userpool', port: 'userPoolPort', path: '../userpool/service.js' },
  { name: 'ads', port: 'adNetworkPort', path: '../ads/service.js' },
];

const config = loadConfig();
const wanted = process.env.SKYWARD_SERVICES?.split(',').map((name) => name.trim());
const entries = [];
for (const service of services) {
  if (wanted && !wanted.includes(service.name)) continue;
  const url = new URL(service.path, import.meta.url);
  if (!fs.existsSync(fileURLToPath(url))) continue;
  entries.push({ name: service.name, port: config[service.port], group: service.port, module: await import(url) });
}

const host = await startServices({ config, entries });
let stopping = false;
const stop = async () => {
  if (stopping) return;
  stopping = true;
  await host.close();
  process.exit(0);
};
process.on('SIGINT', stop);
process.on('SIGTERM', stop);
