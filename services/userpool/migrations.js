// Schema of the user pool. Users keep a salt and an SRP verifier, never the password. Codes are kept as
// keyed hashes; issued token ids are kept so a sign-out everywhere can revoke each one by id; used
// challenge ids are kept until they expire so a sign-in proof cannot be replayed. Times are milliseconds.
export const userPoolMigrations = [
  {
    id: 'userpool/001-schema',
    sql: `
      CREATE TABLE userpool_users (
        sub TEXT PRIMARY KEY,
        username TEXT NOT NULL,
        username_key TEXT NOT NULL UNIQUE,
        email TEXT NOT NULL,
        salt TEXT NOT NULL,
        verifier TEXT NOT NULL,
        confirmed INTEGER NOT NULL,
        created_at BIGINT NOT NULL,
        failed_attempts INTEGER NOT NULL DEFAULT 0,
        locked_until BIGINT NOT NULL DEFAULT 0
      );
      CREATE TABLE userpool_codes (
        sub TEXT NOT NULL REFERENCES userpool_users (sub) ON DELETE CASCADE,
        purpose TEXT NOT NULL,
        code_hash TEXT NOT NULL,
        expires_at BIGINT NOT NULL,
        attempts INTEGER NOT NULL DEFAULT 0,
        window_start BIGINT NOT NULL,
        sent_in_window INTEGER NOT NULL,
        PRIMARY KEY (sub, purpose)
      );
      CREATE TABLE userpool_tokens (
        jti TEXT PRIMARY KEY,
        sub TEXT NOT NULL,
        expires_at BIGINT NOT NULL
      );
      CREATE INDEX userpool_tokens_by_sub ON userpool_tokens (sub);
      CREATE TABLE userpool_used_challenges (
        id TEXT PRIMARY KEY,
        expires_at BIGINT NOT NULL
      );
    `,
  },
];
