import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { loadConfig, describeConfig } from '../../common/config.js';
import { loadSettings, readSettingsFile } from '../../common/settings.js';

const table = {
  port: { env: 'X_PORT', type: 'integer', default: 4100 },
  ratio: { env: 'X_RATIO', type: 'number', default: 0.5 },
  verbose: { env: 'X_VERBOSE', type: 'boolean', default: false },
  name: { env: 'X_NAME', default: 'local' },
};

test('the environment wins over the settings file, which wins over defaults', () => {
  const cases = [
    { file: {}, env: {}, want: { port: 4100, ratio: 0.5, verbose: false, name: 'local' } },
    { file: { port: 5000, name: 'file' }, env: {}, want: { port: 5000, ratio: 0.5, verbose: false, name: 'file' } },
    { file: { port: 5000 }, env: { X_PORT: '6000', X_VERBOSE: '1' }, want: { port: 6000, ratio: 0.5, verbose: true, name: 'local' } },
    { file: { name: 'file' }, env: { X_NAME: '' }, want: { port: 4100, ratio: 0.5, verbose: false, name: 'file' } },
  ];
  for (const { file, env, want } of cases) assert.deepEqual({ ...loadSettings(table, { env, file }) }, want);
});

test('a malformed value is an error naming the setting and where it came from', () => {
  const cases = [
    [{ X_PORT: '41OO' }, /port \(from X_PORT\)/],
    [{ X_RATIO: 'NaN' }, /ratio/],
    [{ X_VERBOSE: 'yes' }, /verbose/],
  ];
  for (const [env, message] of cases) assert.throws(() => loadSettings(table, { env }), message);
});

test('a damaged settings file is reported, a missing one is empty', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'skyward-settings-'));
  try {
    const file = path.join(dir, 'settings.json');
    assert.deepEqual(readSettingsFile(file), {});
    fs.writeFileSync(file, '{"port": 1,');
    assert.throws(() => readSettingsFile(file), /not valid JSON/);
    fs.writeFileSync(file, '[1]');
    assert.throws(() => readSettingsFile(file), /JSON object/);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('service config defaults to loopback and hides database credentials when shown', () => {
  const env = { SKYWARD_SERVICES_SETTINGS: '/nonexistent/settings.json', DATABASE_URL: 'postgres://u:pw@127.0.0.1:5432/db' };
  const config = loadConfig({ env });
  assert.equal(config.bindHost, '127.0.0.1');
  assert.equal(config.marketplacePort, 4100);
  assert.equal(config.userPoolPort, 4101);
  assert.equal(config.adNetworkPort, 4102);
  assert.equal(describeConfig(config).databaseUrl, 'postgres://<hidden>@127.0.0.1:5432/db');
  assert.throws(() => loadConfig({ env: { ...env, SKYWARD_DATABASE_SCHEMA: 'x"; DROP' } }), /plain identifier/);
  assert.throws(() => loadConfig({ env: { ...env, SKYWARD_MARKETPLACE_PORT: '70000' } }), /out of range/);
});
