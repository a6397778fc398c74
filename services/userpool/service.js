// The user pool stand-in as a service module of the local host (see common/ServiceHost.js): the
// operations over the AWS JSON 1.1 protocol (POST / with X-Amz-Target
// "AWSCognitoIdentityProviderService.<Operation>", JSON body; errors as HTTP 400 with `__type` and
// `message` and the header x-amzn-errortype), and the development mailbox page GET /mailbox (loopback
// peers only). Signing up also makes the user's marketplace player when the marketplace's tables are in
// the same storage.
import { loadSettings, readSettingsFile } from '../common/settings.js';
import { settingsFilePath } from '../common/config.js';
import { BodyTooLarge, isLoopbackPeer, readBody, sendJson } from '../common/http.js';
import { errors, UserPoolError } from './errors.js';
import { Mailbox } from './mailbox.js';
import { userPoolMigrations } from './migrations.js';
import { PoolSecrets } from './secrets.js';
import { checkUserPoolSettings, userPoolSettings } from './settings.js';
import { operations, UserPool } from './UserPool.js';
import { marketplacePlayerMaker } from './marketplacePlayers.js';

export const migrations = userPoolMigrations;

const targetPrefix = 'AWSCognitoIdentityProviderService.';

export function loadUserPoolSettings(env = process.env) {
  return checkUserPoolSettings(loadSettings(userPoolSettings, { env, file: readSettingsFile(settingsFilePath(env)) }));
}

function sendError(res, error) {
  sendJson(
    res,
    error.status,
    { __type: error.type, message: error.message },
    // The messages are the pool's own ASCII texts; anything else is kept out of the header.
    { 'x-amzn-errortype': `${error.type}:`, 'x-amzn-errormessage': error.message.replace(/[^\x20-\x7e]/g, '?') },
  );
}

function parseRequest(text) {
  let params;
  try {
    params = JSON.parse(text);
  } catch {
    throw errors.serialization('The request body is not JSON');
  }
  if (params === null || typeof params !== 'object' || Array.isArray(params)) {
    throw errors.serialization('The request body must be a JSON object');
  }
  return params;
}

// context: { config, storage, clock, tokens, log } from the host; settings: the user pool settings
// (loaded from the settings file and the environment when not given).
export async function createService(context, { settings = loadUserPoolSettings() } = {}) {
  const { storage, clock, tokens, log } = context;
  const mailbox = new Mailbox({ size: settings.mailboxSize, log, clock });
  const pool = new UserPool({
    storage,
    clock,
    settings,
    tokens,
    secrets: new PoolSecrets(context.config.dataDir),
    mailbox,
    createPlayer: await marketplacePlayerMaker(storage, clock),
  });

  async function answer(req, res, operation) {
    try {
      if (!operations.includes(operation)) throw errors.unknownOperation(operation);
      let body;
      try {
        body = await readBody(req, settings.maxRequestBytes);
      } catch (error) {
        if (error instanceof BodyTooLarge) throw new UserPoolError('InvalidParameterException', 'The request is too large', 413);
        throw error;
      }
      sendJson(res, 200, await pool[operation](parseRequest(body)), { 'Content-Type': 'application/x-amz-json-1.1' });
    } catch (error) {
      if (!(error instanceof UserPoolError)) {
        log(`userpool: ${operation} failed: ${error.stack ?? error}`);
        error = new UserPoolError('InternalErrorException', 'Internal error', 500);
      }
      sendError(res, error);
    }
  }

  return {
    pool,
    mailbox,
    async handle(req, res, url) {
      if (req.method === 'GET' && url.pathname === '/mailbox') {
        if (!isLoopbackPeer(req)) sendJson(res, 403, { message: 'the mailbox answers this machine only' });
        else sendJson(res, 200, { messages: mailbox.list(url.searchParams.get('to') ?? undefined) });
        return true;
      }
      const target = req.headers['x-amz-target'];
      if (req.method !== 'POST' || url.pathname !== '/' || typeof target !== 'string' || !target.startsWith(targetPrefix)) {
        return false;
      }
      await answer(req, res, target.slice(targetPrefix.length));
      return true;
    },
  };
}
