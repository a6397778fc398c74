// The user pool's operations, on the shared storage. Sign-in is SRP-6a: InitiateAuth answers the
// client's A with the salt, B and a SECRET_BLOCK that seals the session key, the user and the client id;
// RespondToAuthChallenge checks the claim signature against that key in constant time and answers with
// tokens from the services' issuer. Failed proofs count towards a lockout that doubles from the fifth
// failure on. A proof (the claim signature, or the previous password of ChangePassword) is checked and
// counted in one transaction that holds the user's row, so proofs sent at once are checked one after
// another: however many arrive together, at most the lockout's number of wrong ones is checked before
// the account locks. Changes that must stick even when the operation fails (failure counts, code
// attempts) are committed first and the error is raised after.
import crypto from 'node:crypto';
import { errors, UserPoolError } from './errors.js';
import { emailOf, object, text, usernameKey } from './parameters.js';
import { checkPassword } from './passwordPolicy.js';
import { makeVerifier, parseHex, passwordHash, g, N, modPow, serverPublic, serverSessionKey, claimSignature, toHex } from './srp.js';
import { parseTimestamp } from './timestamp.js';
import { poolNameOf } from './settings.js';

const accessScope = 'aws.cognito.signin.user.admin';

const isUniqueViolation = (error) => error?.code === '23505' || error?.code === 'SQLITE_CONSTRAINT_UNIQUE';
const purposes = { signUp: 'sign-up', reset: 'password reset' };

export class UserPool {
  // settings: the user pool settings; tokens: { issuer, verifier, revocations } from services/common;
  // createPlayer(tx, user) or null: makes the marketplace player of a new user in the same transaction.
  constructor({ storage, clock, settings, tokens, secrets, mailbox, createPlayer = null }) {
    Object.assign(this, { storage, clock, settings, tokens, secrets, mailbox, createPlayer });
    this.poolName = poolNameOf(settings.poolId);
  }

  #checkClient(params) {
    if (text(params, 'ClientId', { max: 128 }) !== this.settings.clientId) throw errors.unknownClient();
  }

  async #findUser(tx, username, { lock = false } = {}) {
    return tx.get(`SELECT * FROM userpool_users WHERE username_key = ?${lock ? tx.forUpdate : ''}`, [usernameKey(username)]);
  }

  #lockedOut(user) {
    return user.locked_until > this.clock.now();
  }

  // Inside a transaction that holds the user's row: counts one failed proof and sets the lockout from the
  // threshold on: 1 s, 2 s, 4 s ... up to the cap.
  async #countFailure(tx, user) {
    const failures = user.failed_attempts + 1;
    const over = failures - this.settings.lockoutAfterFailures;
    const lockSeconds = over < 0 ? 0 : Math.min(2 ** over, this.settings.lockoutMaxSeconds);
    const lockedUntil = lockSeconds ? this.clock.now() + lockSeconds * 1000 : 0;
    await tx.run('UPDATE userpool_users SET failed_attempts = ?, locked_until = ? WHERE sub = ?', [failures, lockedUntil, user.sub]);
  }

  // Checks one proof of the user's password in a transaction that holds the user's row:
  // before(tx, user) may refuse first (an error to raise, uncounted); proven(user) tells whether the
  // proof holds (a wrong one is counted); after(tx, user) runs when it holds. Resolves to the user row
  // as it was locked; raises the pool's error once the transaction has committed.
  #checkProof(sub, { before, proven, after }) {
    return this.#inTransaction(async (tx) => {
      const user = await tx.get(`SELECT * FROM userpool_users WHERE sub = ?${tx.forUpdate}`, [sub]);
      if (!user) return errors.userNotFound();
      const refused = await before?.(tx, user);
      if (refused) return refused;
      if (this.#lockedOut(user)) return errors.attemptsExceeded();
      if (!proven(user)) {
        await this.#countFailure(tx, user);
        return errors.wrongPassword();
      }
      return (await after(tx, user)) ?? user;
    });
  }

  #passwordMatches(user, password) {
    const v = toHex(modPow(g, passwordHash(user.salt, this.poolName, user.sub, password), N));
    const expected = Buffer.from(user.verifier.padStart(768, '0'));
    const actual = Buffer.from(v.padStart(768, '0'));
    return expected.length === actual.length && crypto.timingSafeEqual(expected, actual);
  }

  // Stores a fresh code for the user and purpose, at most codesPerHour an hour; returns the code.
  async #issueCode(tx, sub, purpose, lifetimeSeconds) {
    const now = this.clock.now();
    const row = await tx.get(`SELECT * FROM userpool_codes WHERE sub = ? AND purpose = ?${tx.forUpdate}`, [sub, purpose]);
    const sameWindow = row && now - row.window_start < 3600_000;
    const sent = sameWindow ? row.sent_in_window + 1 : 1;
    if (sent > this.settings.codesPerHour) return null;
    const code = String(crypto.randomInt(0, 1_000_000)).padStart(6, '0');
    await tx.run('DELETE FROM userpool_codes WHERE sub = ? AND purpose = ?', [sub, purpose]);
    await tx.run(
      `INSERT INTO userpool_codes (sub, purpose, code_hash, expires_at, attempts, window_start, sent_in_window)
       VALUES (?, ?, ?, ?, 0, ?, ?)`,
      [sub, purpose, this.secrets.codeHash(purpose, sub, code), now + lifetimeSeconds * 1000, sameWindow ? row.window_start : now, sent],
    );
    return code;
  }

  // Checks a code inside a transaction; returns null when it is right (and used up), else the error to raise
  // once the transaction has committed the attempt.
  async #useCode(tx, sub, purpose, code) {
    const row = await tx.get(`SELECT * FROM userpool_codes WHERE sub = ? AND purpose = ?${tx.forUpdate}`, [sub, purpose]);
    if (!row || row.attempts >= this.settings.codeAttempts) return errors.codeMismatch();
    if (row.expires_at <= this.clock.now()) {
      await tx.run('DELETE FROM userpool_codes WHERE sub = ? AND purpose = ?', [sub, purpose]);
      return errors.codeExpired();
    }
    const expected = Buffer.from(row.code_hash, 'hex');
    const given = Buffer.from(this.secrets.codeHash(purpose, sub, code), 'hex');
    if (!crypto.timingSafeEqual(expected, given)) {
      const attempts = row.attempts + 1;
      await tx.run('UPDATE userpool_codes SET attempts = ? WHERE sub = ? AND purpose = ?', [attempts, sub, purpose]);
      return attempts >= this.settings.codeAttempts ? errors.limitExceeded() : errors.codeMismatch();
    }
    // The window counters stay with the row, so asking for codes again stays rate limited.
    await tx.run('UPDATE userpool_codes SET attempts = ?, expires_at = 0 WHERE sub = ? AND purpose = ?', [
      this.settings.codeAttempts,
      sub,
      purpose,
    ]);
    return null;
  }

  async #inTransaction(fn) {
    const outcome = await this.storage.transaction(fn);
    if (outcome instanceof UserPoolError) throw outcome;
    return outcome;
  }

  async SignUp(params) {
    this.#checkClient(params);
    const username = text(params, 'Username', { max: 128 });
    const password = text(params, 'Password', { max: 256 });
    const email = emailOf(username, params.UserAttributes);
    checkPassword(password, this.settings);
    const sub = crypto.randomUUID();
    const { salt, verifier } = makeVerifier(this.poolName, sub, password);
    const confirmed = this.settings.autoConfirm;
    const code = await this.#inTransaction(async (tx) => {
      if (await this.#findUser(tx, username)) return errors.userExists();
      await tx.run(
        `INSERT INTO userpool_users (sub, username, username_key, email, salt, verifier, confirmed, created_at)
         VALUES (?, ?, ?, ?, ?, ?, ?, ?)`,
        [sub, username, usernameKey(username), email, salt, verifier, confirmed ? 1 : 0, this.clock.now()],
      );
      await this.createPlayer?.(tx, { sub, username, email });
      return confirmed ? null : this.#issueCode(tx, sub, purposes.signUp, this.settings.signUpCodeSeconds);
    }).catch((error) => {
      // Two sign-ups of one name at the same moment: the second meets the unique index.
      if (isUniqueViolation(error)) throw errors.userExists();
      throw error;
    });
    const answer = { UserConfirmed: confirmed, UserSub: sub };
    if (code) answer.CodeDeliveryDetails = this.mailbox.deliver({ to: email, purpose: purposes.signUp, code });
    return answer;
  }

  async ConfirmSignUp(params) {
    this.#checkClient(params);
    const username = text(params, 'Username', { max: 128 });
    const code = text(params, 'ConfirmationCode', { max: 16 });
    await this.#inTransaction(async (tx) => {
      const user = await this.#findUser(tx, username, { lock: true });
      if (!user) return errors.userNotFound();
      if (user.confirmed) return null;
      const refused = await this.#useCode(tx, user.sub, purposes.signUp, code);
      if (refused) return refused;
      await tx.run('UPDATE userpool_users SET confirmed = 1 WHERE sub = ?', [user.sub]);
      return null;
    });
    return {};
  }

  async InitiateAuth(params) {
    this.#checkClient(params);
    if (params.AuthFlow !== 'USER_SRP_AUTH') throw errors.badParameter('Unsupported AuthFlow: only USER_SRP_AUTH is enabled');
    const auth = object(params, 'AuthParameters');
    const username = text(auth, 'USERNAME', { max: 128 });
    const A = parseHex(auth.SRP_A);
    if (A === null || A % N === 0n) throw errors.badParameter('Invalid value for parameter SRP_A');
    const user = await this.storage.read((tx) => this.#findUser(tx, username));
    if (!user) throw errors.userNotFound();
    if (this.#lockedOut(user)) throw errors.attemptsExceeded();
    if (!user.confirmed) throw errors.notConfirmed();

    const { b, B } = serverPublic(user.verifier);
    const key = serverSessionKey({ A, B, b, verifierHex: user.verifier });
    if (!key) throw errors.badParameter('Invalid value for parameter SRP_A');
    const secretBlock = this.secrets.seal({
      id: crypto.randomUUID(),
      sub: user.sub,
      clientId: this.settings.clientId,
      key: key.toString('base64'),
      expiresAt: this.clock.now() + this.settings.challengeSeconds * 1000,
    });
    return {
      ChallengeName: 'PASSWORD_VERIFIER',
      ChallengeParameters: {
        SALT: user.salt,
        SRP_B: toHex(B),
        SECRET_BLOCK: secretBlock,
        USER_ID_FOR_SRP: user.sub,
        USERNAME: user.sub,
      },
    };
  }

  async RespondToAuthChallenge(params) {
    this.#checkClient(params);
    if (params.ChallengeName !== 'PASSWORD_VERIFIER') throw errors.badParameter('Invalid value for parameter ChallengeName');
    const responses = object(params, 'ChallengeResponses');
    const username = text(responses, 'USERNAME', { max: 128 });
    const secretBlock = text(responses, 'PASSWORD_CLAIM_SECRET_BLOCK', { max: 4096 });
    const signature = text(responses, 'PASSWORD_CLAIM_SIGNATURE', { max: 128 });
    const timestamp = text(responses, 'TIMESTAMP', { max: 64 });

    const state = this.secrets.unseal(secretBlock);
    if (!state || state.clientId !== this.settings.clientId) throw errors.wrongPassword();
    if (state.expiresAt <= this.clock.now()) throw new UserPoolError('NotAuthorizedException', 'Invalid session for the user, session is expired.');
    // A TIMESTAMP not in the strict form is part of a wrong proof (the signature covers it); one in the
    // form but far from the server clock is refused without counting.
    const signedAt = parseTimestamp(timestamp);
    if (signedAt !== null && Math.abs(signedAt - this.clock.now()) > this.settings.timestampSkewSeconds * 1000) {
      throw errors.badParameter('TIMESTAMP is too far from the server time');
    }
    const user = await this.#checkProof(state.sub, {
      before: async (tx, found) => {
        if (username !== found.sub && usernameKey(username) !== found.username_key) return errors.wrongPassword();
        // A challenge answers once, right or wrong.
        await tx.run('DELETE FROM userpool_used_challenges WHERE expires_at < ?', [this.clock.now()]);
        const inserted = await tx.run('INSERT INTO userpool_used_challenges (id, expires_at) VALUES (?, ?) ON CONFLICT (id) DO NOTHING', [
          state.id,
          state.expiresAt,
        ]);
        // Consumed even when the account is locked, so a locked-out answer cannot be sent again later.
        return inserted.changes === 1 ? null : new UserPoolError('NotAuthorizedException', 'Invalid session for the user.');
      },
      proven: (found) => {
        if (signedAt === null) return false;
        const expected = claimSignature(Buffer.from(state.key, 'base64'), this.poolName, found.sub, secretBlock, timestamp);
        const given = Buffer.from(signature, 'base64');
        return given.length === expected.length && crypto.timingSafeEqual(given, expected);
      },
      after: async (tx, found) => {
        if (!found.confirmed) return errors.notConfirmed();
        await tx.run('UPDATE userpool_users SET failed_attempts = 0, locked_until = 0 WHERE sub = ?', [found.sub]);
        return null;
      },
    });
    return { ChallengeParameters: {}, AuthenticationResult: await this.#issueTokens(user) };
  }

  async #issueTokens(user) {
    const authTime = Math.floor(this.clock.now() / 1000);
    const access = this.tokens.issuer.issue({
      subject: user.sub,
      username: user.username,
      claims: { scope: accessScope, client_id: this.settings.clientId, auth_time: authTime },
    });
    const id = this.tokens.issuer.issue({
      subject: user.sub,
      username: user.username,
      tokenUse: 'id',
      claims: { aud: this.settings.clientId, email: user.email, email_verified: true, 'cognito:username': user.username, auth_time: authTime },
    });
    await this.storage.transaction(async (tx) => {
      await tx.run('DELETE FROM userpool_tokens WHERE sub = ? AND expires_at < ?', [user.sub, authTime]);
      for (const { claims } of [access, id]) {
        await tx.run('INSERT INTO userpool_tokens (jti, sub, expires_at) VALUES (?, ?, ?)', [claims.jti, user.sub, claims.exp]);
      }
    });
    return {
      AccessToken: access.token,
      IdToken: id.token,
      // Refreshing is not offered by this stand-in; the value is opaque and accepted nowhere.
      RefreshToken: crypto.randomBytes(48).toString('base64url'),
      ExpiresIn: access.claims.exp - access.claims.iat,
      TokenType: 'Bearer',
    };
  }

  async #userOfAccessToken(params) {
    const token = text(params, 'AccessToken', { max: 8192 });
    const result = await this.tokens.verifier.verify(token);
    if (!result.ok) throw result.reason === 'revoked' ? errors.tokenRevoked() : errors.badToken();
    const user = await this.storage.read((tx) => tx.get('SELECT * FROM userpool_users WHERE sub = ?', [result.claims.sub]));
    if (!user) throw errors.userNotFound();
    return user;
  }

  async ChangePassword(params) {
    const user = await this.#userOfAccessToken(params);
    const previous = text(params, 'PreviousPassword', { max: 256 });
    const proposed = text(params, 'ProposedPassword', { max: 256 });
    await this.#checkProof(user.sub, {
      proven: (found) => this.#passwordMatches(found, previous),
      after: async (tx, found) => {
        checkPassword(proposed, this.settings);
        await this.#setPassword(found.sub, proposed, tx);
        return null;
      },
    });
    return {};
  }

  async #setPassword(sub, password, tx = null) {
    const { salt, verifier } = makeVerifier(this.poolName, sub, password);
    const update = (t) =>
      t.run('UPDATE userpool_users SET salt = ?, verifier = ?, failed_attempts = 0, locked_until = 0 WHERE sub = ?', [salt, verifier, sub]);
    return tx ? update(tx) : this.storage.transaction(update);
  }

  async ForgotPassword(params) {
    this.#checkClient(params);
    const username = text(params, 'Username', { max: 128 });
    const delivery = await this.#inTransaction(async (tx) => {
      const user = await this.#findUser(tx, username, { lock: true });
      if (!user) return errors.userNotFound();
      const code = await this.#issueCode(tx, user.sub, purposes.reset, this.settings.resetCodeSeconds);
      return code ? { to: user.email, code } : errors.limitExceeded();
    });
    return { CodeDeliveryDetails: this.mailbox.deliver({ ...delivery, purpose: purposes.reset }) };
  }

  async ConfirmForgotPassword(params) {
    this.#checkClient(params);
    const username = text(params, 'Username', { max: 128 });
    const code = text(params, 'ConfirmationCode', { max: 16 });
    const password = text(params, 'Password', { max: 256 });
    checkPassword(password, this.settings);
    await this.#inTransaction(async (tx) => {
      const user = await this.#findUser(tx, username, { lock: true });
      if (!user) return errors.userNotFound();
      const refused = await this.#useCode(tx, user.sub, purposes.reset, code);
      if (refused) return refused;
      await this.#setPassword(user.sub, password, tx);
      // The code reached the user's mailbox, which proves the address.
      await tx.run('UPDATE userpool_users SET confirmed = 1 WHERE sub = ?', [user.sub]);
      return null;
    });
    return {};
  }

  // The signed-in user's name and attributes, as the public clients read them.
  async GetUser(params) {
    const user = await this.#userOfAccessToken(params);
    return {
      Username: user.username,
      UserAttributes: [
        { Name: 'sub', Value: user.sub },
        { Name: 'email_verified', Value: user.confirmed ? 'true' : 'false' },
        { Name: 'email', Value: user.email },
      ],
    };
  }

  // Revokes every unexpired token issued to the user, each by its id.
  async GlobalSignOut(params) {
    const user = await this.#userOfAccessToken(params);
    const nowSeconds = Math.floor(this.clock.now() / 1000);
    const issued = await this.storage.read((tx) => tx.all('SELECT jti, expires_at FROM userpool_tokens WHERE sub = ?', [user.sub]));
    for (const row of issued) {
      if (row.expires_at >= nowSeconds) await this.tokens.revocations.revokeToken(row.jti, row.expires_at);
      await this.storage.transaction((tx) => tx.run('DELETE FROM userpool_tokens WHERE jti = ?', [row.jti]));
    }
    return {};
  }
}

export const operations = [
  'SignUp',
  'ConfirmSignUp',
  'InitiateAuth',
  'RespondToAuthChallenge',
  'ChangePassword',
  'ForgotPassword',
  'ConfirmForgotPassword',
  'GlobalSignOut',
  'GetUser',
];
