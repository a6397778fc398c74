// Schema migrations shared by every service. A migration is { id, sql } (one text for both backends)
// or { id, sqlite, postgres }, and may have run(tx), called after its SQL to fill what SQL alone cannot
// (rows made from existing ones by code); ids are namespaced by service ("common/001-...", "marketplace/001-...")
// and each is applied once, in list order, inside one transaction with the record that it was applied.
// On PostgreSQL an advisory lock keeps two processes starting together from applying the same list.
const migrationLockKey = 7_320_551_009;

function sqlFor(migration, dialect) {
  const sql = migration[dialect] ?? migration.sql;
  if (typeof sql !== 'string') throw new Error(`migration ${migration.id} has no SQL for ${dialect}`);
  return sql;
}

export async function migrate(storage, migrations, { clock = { now: Date.now } } = {}) {
  const ids = new Set();
  for (const migration of migrations) {
    if (!migration.id || ids.has(migration.id)) throw new Error(`migration id ${migration.id} is missing or repeated`);
    ids.add(migration.id);
  }
  return storage.transaction(async (tx) => {
    if (tx.dialect === 'postgres') {
      await tx.get('SELECT pg_advisory_xact_lock(?)', [migrationLockKey]);
      await tx.exec(`CREATE SCHEMA IF NOT EXISTS "${storage.schema}"`);
    }
    await tx.exec('CREATE TABLE IF NOT EXISTS schema_migrations (id TEXT PRIMARY KEY, applied_at BIGINT NOT NULL)');
    const applied = new Set((await tx.all('SELECT id FROM schema_migrations')).map((row) => row.id));
    const added = [];
    for (const migration of migrations) {
      if (applied.has(migration.id)) continue;
      await tx.exec(sqlFor(migration, tx.dialect));
      if (migration.run) await migration.run(tx);
      await tx.run('INSERT INTO schema_migrations (id, applied_at) VALUES (?, ?)', [migration.id, clock.now()]);
      added.push(migration.id);
    }
    return added;
  });
}
