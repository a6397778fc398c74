// The shared storage backend: PostgreSQL through a pg connection pool, for several stateless server
// processes on one database. Each transaction runs on one pooled connection at READ COMMITTED; the code
// that changes rows locks them first (SELECT ... FOR UPDATE) and a transaction that loses a deadlock or
// a serialisation race is run again from the start. Reads go over a few pipelined connections of
// their own (see ReadLane).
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

// Statements outside a transaction (reads, which never wait for a row lock) go over a few pipelined
// connections: each statement is written at once, without waiting for the answers to those sent
// before it on that connection, and the server answers them in order. Many requests' reads then share
// one wake-up of the server and of this process instead of taking turns over pooled connections. A
// statement goes to the connection with the fewest answers outstanding; a connection that fails is
// dropped and made anew for the next statement.
class ReadLane {
  // connection: the settings of a pg client; size: the number of connections at most.
  constructor({ connection, size }) {
    this.settings = connection;
    this.size = Math.max(1, size);
    this.connections = [];
    this.closed = false;
  }

  #connection() {
    let best = null;
    for (const connection of this.connections) if (!best || connection.waiting < best.waiting) best = connection;
    if (best && (best.waiting === 0 || this.connections.length >= this.size)) return best;
    const client = new pg.Client({ ...this.settings, pipeline: true });
    const connection = { client, waiting: 0 };
    const drop = () => {
      const index = this.connections.indexOf(connection);
      if (index >= 0) this.connections.splice(index, 1);
    };
    client.on('error', drop);
    client.on('end', drop);
    connection.ready = client.connect();
    connection.ready.catch(drop);
    this.connections.push(connection);
    return connection;
  }

  async query(config) {
    if (this.closed) throw new Error('the storage is closed');
    const connection = this.#connection();
    connection.waiting++;
    try {
      await connection.ready;
      return await connection.client.query(config);
    } finally {
      connection.waiting--;
    }
  }

  async close() {
    this.closed = true;
    await Promise.all(this.connections.splice(0).map(({ client }) => client.end().catch(() => {})));
  }
}

export class PostgresStorage {
  constructor({ url, schema = 'public', poolSize = 10, readConnections = 4 }) {
    if (!/^[A-Za-z_][A-Za-z0-9_]{0,62}$/.test(schema)) throw new Error('schema must be a plain identifier');
    this.dialect = 'postgres';
    this.schema = schema;
    // Every connection starts in the schema (a start-up option, so no statement is spent on it).
    const connection = { connectionString: url, types, options: `-c search_path="${schema}"` };
    this.pool = new pg.Pool({ ...connection, max: poolSize });
    this.reads = new ReadLane({ connection, size: readConnections });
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
    return fn(new PostgresTransaction(this.reads));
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
    await this.reads.close();
    await this.pool.end();
  }
}
