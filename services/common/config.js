// Deployment settings shared by every local service: data directory, database, bind address, ports,
// public base URLs and token lifetimes. Defaults point at loopback; services/settings.json (or the file
// named by SKYWARD_SERVICES_SETTINGS) and environment variables override them.
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { loadSettings, readSettingsFile, redactSettings } from './settings.js';

const servicesRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');

export const commonSettings = {
  dataDir: {
    env: 'SKYWARD_DATA_DIR',
    default: path.join(os.homedir(), '.local', 'share', 'skyward', 'services'),
  },
  databaseUrl: { env: 'DATABASE_URL', default: null },
  databaseSchema: { env: 'SKYWARD_DATABASE_SCHEMA', default: 'public' },
  databasePoolSize: { env: 'SKYWARD_DATABASE_POOL_SIZE', type: 'integer', default: 10 },
  databaseReadConnections: { env: 'SKYWARD_DATABASE_READ_CONNECTIONS', type: 'integer', default: 4 },
  bindHost: { env: 'SKYWARD_BIND_HOST', default: '127.0.0.1' },
  marketplacePort: { env: 'SKYWARD_MARKETPLACE_PORT', type: 'integer', default: 4100 },
  userPoolPort: { env: 'SKYWARD_USERPOOL_PORT', type: 'integer', default: 4101 },
  adNetworkPort: { env: 'SKYWARD_ADS_PORT', type: 'integer', default: 4102 },
  // Base URL of the marketplace's pictures in its answers; by default the address the server bound.
  marketplacePublicUrl: { env: 'SKYWARD_MARKETPLACE_PUBLIC_URL', default: null },
  tokenIssuer: { env: 'SKYWARD_TOKEN_ISSUER', default: 'http://127.0.0.1:4101/us-east-1_Local1' },
  accessTokenSeconds: { env: 'SKYWARD_ACCESS_TOKEN_SECONDS', type: 'integer', default: 3600 },
};

export function settingsFilePath(env = process.env) {
  return env.SKYWARD_SERVICES_SETTINGS || path.join(servicesRoot, 'settings.json');
}

// Loads the common settings (and any extra table a service adds) from the settings file and the
// environment. Throws with the setting's name when a value is malformed.
export function loadConfig({ env = process.env, extra = {} } = {}) {
  const file = readSettingsFile(settingsFilePath(env));
  const config = loadSettings({ ...commonSettings, ...extra }, { env, file });
  for (const port of ['marketplacePort', 'userPoolPort', 'adNetworkPort']) {
    if (config[port] < 0 || config[port] > 65535) throw new Error(`setting ${port} is out of range`);
  }
  if (!/^[A-Za-z_][A-Za-z0-9_]{0,62}$/.test(config.databaseSchema)) {
    throw new Error('setting databaseSchema must be a plain identifier');
  }
  return config;
}

export function describeConfig(config, extra = {}) {
  return redactSettings({ ...commonSettings, ...extra }, config);
}
