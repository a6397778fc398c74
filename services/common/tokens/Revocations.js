// Token revocation: single tokens by their id (jti), and every token of a subject issued before a
// cut-off (sign-out everywhere). Kept in storage so every server process sees the same list.
export const revocationMigrations = [
  {
    id: 'common/001-token-revocations',
    sql: `
      CREATE TABLE token_revoked_ids (jti TEXT PRIMARY KEY, expires_at BIGINT NOT NULL);
      CREATE TABLE token_subject_cutoffs (subject TEXT PRIMARY KEY, not_before BIGINT NOT NULL);
    `,
  },
];

// The revocation check as two columns that another query can carry (saving a round trip); their
// parameters, [jti, sub], come first. revokedBy(row, claims) reads the answer.
export const revocationColumns =
  '(SELECT 1 FROM token_revoked_ids WHERE jti = ?) AS revoked_id, (SELECT not_before FROM token_subject_cutoffs WHERE subject = ?) AS revoked_before';
export const revocationParameters = (claims) => [claims.jti, claims.sub];
// The same test in SQL, true when the token is NOT revoked, over those two columns of `alias`; its one
// parameter is the token's iat (seconds). A statement can then go ahead only for a token in good standing.
export const notRevokedCondition = (alias) =>
  `${alias}.revoked_id IS NULL AND (${alias}.revoked_before IS NULL OR ${alias}.revoked_before <= ?)`;
export const notRevokedParameters = (claims) => [claims.iat];
export const revokedBy = (row, claims) => Boolean(row?.revoked_id) || (row?.revoked_before != null && claims.iat < row.revoked_before);

export class Revocations {
  constructor(storage, clock) {
    this.storage = storage;
    this.clock = clock;
  }

  // Revokes one token; expiresAt (seconds) lets the entry be purged once the token would be dead anyway.
  revokeToken(jti, expiresAt) {
    return this.storage.transaction((tx) =>
      tx.run('INSERT INTO token_revoked_ids (jti, expires_at) VALUES (?, ?) ON CONFLICT (jti) DO NOTHING', [
        jti,
        expiresAt,
      ]),
    );
  }

  // Revokes every token of the subject whose iat (seconds) is below notBefore. The cut-off only rises.
  revokeSubjectBefore(subject, notBefore) {
    return this.storage.transaction((tx) =>
      tx.run(
        `INSERT INTO token_subject_cutoffs (subject, not_before) VALUES (?, ?)
         ON CONFLICT (subject) DO UPDATE SET not_before =
           CASE WHEN excluded.not_before > token_subject_cutoffs.not_before
                THEN excluded.not_before ELSE token_subject_cutoffs.not_before END`,
        [subject, notBefore],
      ),
    );
  }

  async isRevoked(claims) {
    const row = await this.storage.read((tx) => tx.get(`SELECT ${revocationColumns}`, revocationParameters(claims)));
    return revokedBy(row, claims);
  }

  purgeExpired() {
    const nowSeconds = Math.floor(this.clock.now() / 1000);
    return this.storage.transaction((tx) => tx.run('DELETE FROM token_revoked_ids WHERE expires_at < ?', [nowSeconds]));
  }
}
