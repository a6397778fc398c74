// The embedded storage backend: one SQLite file (WAL journal) in the data directory, reached through
// better-sqlite3. better-sqlite3 is synchronous, so asynchronous work inside a transaction is kept from
// interleaving with other requests by running the transactions of this process one after another.
// BEGIN IMMEDIATE takes the write lock at once, so several processes on one file also serialise.
// Reads go through a second, query-only connection: in WAL mode it reads the last committed state
// without waiting for the write lock or for the transactions queued in this process, and it never sees
// the uncommitted changes of a transaction that is waiting between two of its statements.
import Database from 'better-sqlite3';

class SqliteTransaction {
  // connection: { db, statement(sql) }
  constructor(connection) {
    this.storage = connection;
    this.dialect = 'sqlite';
    this.forUpdate = '';
  }
  async all(sql, params = []) {
    return this.storage.statement(sql).all(...bindable(params));
  }
  async get(sql, params = []) {
    return this.storage.statement(sql).get(...bindable(params));
  }
  async run(sql, params = []) {
    const statement = this.storage.statement(sql);
    if (statement.reader) return { changes: statement.all(...bindable(params)).length };
    return { changes: statement.run(...bindable(params)).changes };
  }
  async exec(sql) {
    this.storage.db.exec(sql);
  }
}

function bindable(params) {
  return params.map((value) => (value === undefined ? null : typeof value === 'boolean' ? Number(value) : value));
}

// One connection with its prepared statements, by SQL text.
class Connection {
  constructor(db) {
    this.db = db;
    this.statements = new Map();
  }

  statement(sql) {
    let statement = this.statements.get(sql);
    if (!statement) {
      statement = this.db.prepare(sql);
      this.statements.set(sql, statement);
    }
    return statement;
  }
}

const journalModeAttempts = 100;

// Turns the file to write-ahead logging. While another connection (a second server starting at the
// same moment) is writing to a file not yet turned, SQLite refuses at once with SQLITE_BUSY instead
// of waiting (waiting could deadlock), so it is asked again after a moment, for a few seconds at most.
function useWriteAheadLog(db) {
  for (let attempt = 1; ; attempt++) {
    try {
      db.pragma('journal_mode = WAL');
      return;
    } catch (error) {
      if (error.code !== 'SQLITE_BUSY' || attempt >= journalModeAttempts) throw error;
      Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 50);
    }
  }
}

export class SqliteStorage {
  constructor(file) {
    this.dialect = 'sqlite';
    this.db = new Database(file);
    useWriteAheadLog(this.db);
    this.db.pragma('synchronous = NORMAL');
    this.db.pragma('foreign_keys = ON');
    this.db.pragma('busy_timeout = 5000');
    this.writer = new Connection(this.db);
    const reader = new Database(file);
    reader.pragma('busy_timeout = 5000');
    reader.pragma('query_only = ON');
    this.reader = new Connection(reader);
    this.tail = Promise.resolve();
  }

  #enqueue(work) {
    const run = this.tail.then(work);
    this.tail = run.catch(() => {});
    return run;
  }

  transaction(fn) {
    return this.#enqueue(async () => {
      this.db.exec('BEGIN IMMEDIATE');
      try {
        const result = await fn(new SqliteTransaction(this.writer));
        this.db.exec('COMMIT');
        return result;
      } catch (error) {
        if (this.db.inTransaction) this.db.exec('ROLLBACK');
        throw error;
      }
    });
  }

  async read(fn) {
    return fn(new SqliteTransaction(this.reader));
  }

  // A number that changes whenever a change is committed to the file, by this process or another one.
  changeCount() {
    return this.reader.statement('PRAGMA data_version').pluck().get();
  }

  async close() {
    await this.tail;
    this.reader.db.close();
    this.db.close();
  }
}
