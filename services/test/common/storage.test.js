// Runs against SQLite, or PostgreSQL when DATABASE_URL is set.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { openStorage } from '../../common/storage/Storage.js';
import { SqliteStorage } from '../../common/storage/SqliteStorage.js';
import { testConfig, usingPostgres } from '../support/testConfig.js';

const widgets = [
  { id: 'test/001-widgets', sql: 'CREATE TABLE widgets (id TEXT PRIMARY KEY, count BIGINT NOT NULL)' },
];
let env;
let storage;

before(async () => {
  env = testConfig();
  storage = await openStorage(env.config, { migrations: widgets });
});
after(async () => {
  await storage.close();
  await env.cleanup();
});

test('migrations apply once and later lists add only what is new', async () => {
  assert.deepEqual(await storage.migrate(widgets), []);
  const more = [...widgets, { id: 'test/002-gadgets', sqlite: 'CREATE TABLE gadgets (id TEXT)', postgres: 'CREATE TABLE gadgets (id TEXT)' }];
  assert.deepEqual(await storage.migrate(more), ['test/002-gadgets']);
  assert.deepEqual(await storage.migrate(more), []);
  await assert.rejects(storage.migrate([widgets[0], widgets[0]]), /repeated/);
});

test('a failing migration leaves nothing half applied', async () => {
  const broken = [{ id: 'test/003-broken', sql: 'CREATE TABLE half (id TEXT); CREATE TABLE half (id TEXT);' }];
  await assert.rejects(storage.migrate(broken));
  const rows = await storage.read((tx) => tx.all("SELECT id FROM schema_migrations WHERE id = 'test/003-broken'"));
  assert.deepEqual(rows, []);
  await storage.migrate([{ id: 'test/003-broken', sql: 'CREATE TABLE half (id TEXT)' }]);
});

test('a transaction that throws is rolled back, one that resolves is kept', async () => {
  await storage.transaction((tx) => tx.run('INSERT INTO widgets (id, count) VALUES (?, ?)', ['kept', 1]));
  await assert.rejects(
    storage.transaction(async (tx) => {
      await tx.run('INSERT INTO widgets (id, count) VALUES (?, ?)', ['lost', 1]);
      throw new Error('abort');
    }),
    /abort/,
  );
  const ids = await storage.read((tx) => tx.all('SELECT id FROM widgets ORDER BY id'));
  assert.deepEqual(ids.map((row) => row.id), ['kept']);
});

test('concurrent read-modify-write transactions with row locks lose no update', async () => {
  await storage.transaction((tx) => tx.run('INSERT INTO widgets (id, count) VALUES (?, ?)', ['counter', 0]));
  const increment = () =>
    storage.transaction(async (tx) => {
      const row = await tx.get(`SELECT count FROM widgets WHERE id = ?${tx.forUpdate}`, ['counter']);
      await tx.run('UPDATE widgets SET count = ? WHERE id = ?', [row.count + 1, 'counter']);
    });
  await Promise.all(Array.from({ length: 40 }, increment));
  const row = await storage.read((tx) => tx.get('SELECT count FROM widgets WHERE id = ?', ['counter']));
  assert.equal(row.count, 40);
});

test('a read while a transaction waits between statements sees the last committed state and does not wait', async () => {
  await storage.transaction((tx) => tx.run('INSERT INTO widgets (id, count) VALUES (?, ?)', ['seen', 1]));
  let release;
  const paused = new Promise((resolve) => (release = resolve));
  let changed;
  const changedOnce = new Promise((resolve) => (changed = resolve));
  const writing = storage.transaction(async (tx) => {
    await tx.run('UPDATE widgets SET count = 2 WHERE id = ?', ['seen']);
    changed();
    await paused;
  });
  await changedOnce;
  const during = await storage.read((tx) => tx.get('SELECT count FROM widgets WHERE id = ?', ['seen']));
  assert.equal(Number(during.count), 1, 'the uncommitted change is not seen');
  release();
  await writing;
  const afterwards = await storage.read((tx) => tx.get('SELECT count FROM widgets WHERE id = ?', ['seen']));
  assert.equal(Number(afterwards.count), 2);
});

test('reads at once each get their own answer, and a read that fails fails alone, again when repeated', async () => {
  const ids = Array.from({ length: 60 }, (_, i) => `many-${i}`);
  await storage.transaction(async (tx) => {
    for (const [i, id] of ids.entries()) await tx.run('INSERT INTO widgets (id, count) VALUES (?, ?)', [id, i]);
  });
  // Every fifth read names a table that does not exist.
  const answers = await Promise.all(
    ids.map((id, i) =>
      storage
        .read((tx) => tx.get(`SELECT count FROM ${i % 5 === 4 ? 'no_such_widgets' : 'widgets'} WHERE id = ?`, [id]))
        .then((row) => Number(row.count), () => 'failed'),
    ),
  );
  assert.deepEqual(answers, ids.map((id, i) => (i % 5 === 4 ? 'failed' : i)));
});

test('reads go on after the database drops their connections', { skip: !usingPostgres }, async () => {
  const pids = await Promise.all(Array.from({ length: 20 }, () => storage.read((tx) => tx.get('SELECT pg_backend_pid() AS pid'))));
  const dropped = [...new Set(pids.map((row) => row.pid))];
  await storage.transaction(async (tx) => {
    for (const pid of dropped) await tx.get('SELECT pg_terminate_backend(?)', [pid]);
  });
  await new Promise((resolve) => setTimeout(resolve, 200));
  const again = await Promise.all(Array.from({ length: 20 }, () => storage.read((tx) => tx.get('SELECT pg_backend_pid() AS pid'))));
  assert.deepEqual(again.filter((row) => dropped.includes(row.pid)), [], 'answered over a dropped connection');
});

test('hostile text is bound as a value, never run as SQL', async () => {
  const hostile = "x'); DROP TABLE widgets; --";
  await storage.transaction((tx) => tx.run('INSERT INTO widgets (id, count) VALUES (?, ?)', [hostile, 2]));
  const row = await storage.read((tx) => tx.get('SELECT count FROM widgets WHERE id = ?', [hostile]));
  assert.equal(row.count, 2);
});

test('the embedded database lives in an owner-only data directory', { skip: usingPostgres }, () => {
  assert.equal(fs.statSync(env.config.dataDir).mode & 0o777, 0o700);
  assert.ok(fs.existsSync(path.join(env.config.dataDir, 'skyward.sqlite')));
});

test('an embedded database another process is writing to is opened once the write is done', { skip: usingPostgres }, async () => {
  // Another process (a second server starting at the same time, say) writes to the new file for a
  // moment; opening it must wait, not fail with "database is locked".
  const file = path.join(env.config.dataDir, 'shared.sqlite');
  const holder = spawn(
    process.execPath,
    [
      '-e',
      `const db = new (require('better-sqlite3'))(${JSON.stringify(file)});
       db.exec('CREATE TABLE held (id INTEGER)'); db.exec('BEGIN IMMEDIATE; INSERT INTO held VALUES (1); DELETE FROM held');
       console.log('held');
       Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 300);
       db.exec('COMMIT');`,
    ],
    { cwd: path.join(import.meta.dirname, '..', '..'), stdio: ['ignore', 'pipe', 'inherit'] },
  );
  await new Promise((resolve, reject) => {
    holder.stdout.once('data', resolve);
    holder.once('exit', (code) => reject(new Error(`the lock holder exited with ${code}`)));
  });
  const opened = new SqliteStorage(file);
  try {
    assert.deepEqual(await opened.read((tx) => tx.all('SELECT * FROM held')), []);
  } finally {
    await opened.close();
    await new Promise((resolve) => (holder.exitCode === null ? holder.once('exit', resolve) : resolve()));
  }
});
