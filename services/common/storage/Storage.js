// Opens the storage the configuration names: PostgreSQL when a database URL is set, otherwise the
// embedded SQLite file in the data directory. Both answer the same small interface:
//   transaction(fn)  runs fn(tx) in one transaction (committed when fn resolves, rolled back if it throws)
//   read(fn)         runs fn(tx) for reads that need no transaction
//   migrate(list)    applies the migrations of the list that are not yet applied
//   changeCount()    a value (or a promise of one) that changes with every committed change
//   changeCountColumn  (PostgreSQL) an SQL expression of that value, for a query to carry along
//   query(sql, params) (PostgreSQL) one statement as a transaction of its own -> rows
//   close()
// and tx offers all(sql, params), get(sql, params), run(sql, params) -> { changes }, exec(sql), plus
// tx.dialect ("sqlite" | "postgres") and tx.forUpdate (the row-lock clause to append to a SELECT).
// SQL uses "?" placeholders; values are bound, never spliced into the text.
import fs from 'node:fs';
import path from 'node:path';
import { migrate } from './migrate.js';
import { PostgresStorage } from './PostgresStorage.js';
import { SqliteStorage } from './SqliteStorage.js';

export const sqliteFileName = 'skyward.sqlite';

// Makes the data directory with owner-only access (it holds the database and the signing key).
export function ensureDataDir(dataDir) {
  fs.mkdirSync(dataDir, { recursive: true, mode: 0o700 });
  fs.chmodSync(dataDir, 0o700);
  return dataDir;
}

export async function openStorage(config, { migrations = [], clock } = {}) {
  let storage;
  if (config.databaseUrl) {
    storage = new PostgresStorage({
      url: config.databaseUrl,
      schema: config.databaseSchema,
      poolSize: config.databasePoolSize,
      readConnections: config.databaseReadConnections,
    });
  } else {
    storage = new SqliteStorage(path.join(ensureDataDir(config.dataDir), sqliteFileName));
  }
  storage.migrate = (list) => migrate(storage, list, { clock });
  try {
    await storage.migrate(migrations);
  } catch (error) {
    await storage.close().catch(() => {});
    throw error;
  }
  return storage;
}
