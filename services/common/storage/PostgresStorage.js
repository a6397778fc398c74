// The shared storage backend: PostgreSQL through a pg connection pool, for several stateless server
// processes on one database. Each transaction runs on one pooled connection at READ COMMITTED; the code
// that changes rows locks them first (SELECT ... FOR UPDATE) and a transaction that loses a deadlock or
// a serialisation race is run again from the start.
import pg from 'pg';

const retryableCodes = new Set(['40001', '40P01']);
const maxAttempts = 5;

// 64-bit integers and numerics arrive as JavaScript numbers: every value we keep fits in a double.
const types = {
  getTypeParser(oid, format) {
    if (oid === 20 || oid === 1700) return (text) => (text === null ? null : Number(text));
    return pg.types.getTypeParser(oid, format);
  },
};

const statementCache = new Map();
// Queries are written with "?" placeholders (as SQLite takes them); pg wants $1, $2, ... Each text
// becomes a named statement, which pg prepares once per connection and then only binds and runs.
function statement(sql, values) {
  let named = statementCache.get(sql);
  if (named === undefined) {
    let index = 0;
    named = { name: `skyward_${statementCache.size}`, text: sql.replace(/\?/g, () => `$${++index}`) };
    statementCache.set(sql, named);
  }
  return { name: named.name, text: named.text, values };
}

class PostgresTransaction {
  constructor(client) {
    this.client = client;
    this.dialect = 'postgres';
    this.forUpdate = ' FOR UPDATE';
  }
  async all(sql, params = []) {
    return (await this.client.query(statement(sql, params))).rows;
  }
  async get(sql, params = []) {
    return (await this.client.query(statement(sql, params))).rows[0];
  }
  async run(sql, params = []) {
    return { changes: (await this.client.query(statement(sql, params))).rowCount };
  }
  async exec(sql) {
    await this.client.query(sql);
  }
}

export class PostgresStorage {
  constructor({ url, schema = 'public', poolSize = 10 }) {
    if (!/^[A-Za-z_][A-Za-z0-9_]{0,62}$/.test(schema)) throw new Error('schema must be a plain identifier');
    this.dialect = 'postgres';
    this.schema = schema;
    this.pool = new pg.Pool({ connectionString: url, max: poolSize, types });
    this.pool.on('connect', (client) => {
      client.query(`SET search_path TO "${schema}"`).catch(() => {});
    });
    // An idle pooled connection that the server drops must not bring the process down.
    this.pool.on('error', () => {});
  }

  async transaction(fn) {
    const client = await this.pool.connect();
    try {
      for (let attempt = 1; ; attempt++) {
        await client.query('BEGIN');
        try {
          const result = await fn(new PostgresTransaction(client));
          await client.query('COMMIT');
          return result;
        } catch (error) {
          await client.query('ROLLBACK').catch(() => {});
          if (!retryableCodes.has(error.code) || attempt >= maxAttempts) throw error;
        }
      }
    } finally {
      client.release();
    }
  }

  // Runs one statement as a transaction of its own (a server-side function that does all its work in
  // one call, say) and resolves to its rows; retried like transaction() when it loses a race.
  async query(sql, params = []) {
    for (let attempt = 1; ; attempt++) {
      try {
        return (await this.pool.query(statement(sql, params))).rows;
      } catch (error) {
        if (!retryableCodes.has(error.code) || attempt >= maxAttempts) throw error;
      }
    }
  }

  async read(fn) {
    const client = await this.pool.connect();
    try {
      return await fn(new PostgresTransaction(client));
    } finally {
      client.release();
    }
  }

  // Text that changes whenever a transaction that changed something commits anywhere in the cluster:
  // the current snapshot (transaction ids below which all have ended, and those still running). Two
  // equal snapshots mean that nothing was committed in between.
  async changeCount() {
    return (await this.read((tx) => tx.get(`SELECT ${this.changeCountColumn} AS snapshot`))).snapshot;
  }

  // The same value as a column another query can carry, saving the round trip of its own.
  get changeCountColumn() {
    return 'txid_current_snapshot()::text';
  }

  async close() {
    await this.pool.end();
  }
}
