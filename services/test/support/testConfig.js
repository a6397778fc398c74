// Test settings: a fresh data directory per call and, when DATABASE_URL is set, a fresh PostgreSQL
// schema, so test files running in parallel never share state. cleanup() removes both.
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import pg from 'pg';
import { loadConfig } from '../../common/config.js';

export const usingPostgres = Boolean(process.env.DATABASE_URL);

export function testConfig(overrides = {}) {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'skyward-test-'));
  const schema = `t_${crypto.randomBytes(6).toString('hex')}`;
  const env = {
    SKYWARD_DATA_DIR: dataDir,
    SKYWARD_SERVICES_SETTINGS: path.join(dataDir, 'no-settings.json'),
    SKYWARD_DATABASE_SCHEMA: schema,
    SKYWARD_DATABASE_POOL_SIZE: '8',
    ...(usingPostgres ? { DATABASE_URL: process.env.DATABASE_URL } : {}),
    ...overrides,
  };
  const config = loadConfig({ env });
  const cleanup = async () => {
    fs.rmSync(dataDir, { recursive: true, force: true });
    if (config.databaseUrl) {
      const client = new pg.Client({ connectionString: config.databaseUrl });
      await client.connect();
      try {
        await client.query(`DROP SCHEMA IF EXISTS "${schema}" CASCADE`);
      } finally {
        await client.end();
      }
    }
  };
  return { config, env, cleanup };
}
