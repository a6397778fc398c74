// The reward verification (see common/ServiceHost.js), beside the marketplace on its port:
//   POST /reward with the JSON body {"user_id": "<player id>"}, the player's access token in the
//   Authorization header (raw or "Bearer <token>", the word in any letter case) and the one-time ticket of the completed rewarded
//   view in "X-Ad-View-Ticket".
// The player is credited the reward amount only when the token is valid, its subject is user_id, the
// ticket was issued to that player for a completed view and not redeemed before, and the player is
// within the rate limit. Answers: 200 {"credited": true, "amount", "balance"} (the balance after the
// credit); 400 bad body, 401 bad token, 403 another player's id or ticket, 404 no such player, 409 a
// forged, replayed or expired ticket, 429 over the limit. Neither the token nor the ticket is ever logged.
import { bearerToken, BodyTooLarge, readBody, sendJson } from '../common/http.js';
import { loadSettings, readSettingsFile } from '../common/settings.js';
import { settingsFilePath } from '../common/config.js';
import { viewTicketMigrations } from '../common/viewTickets.js';
import { Rewards, rewardMigrations } from './Rewards.js';
import { checkRewardSettings, rewardSettings } from './settings.js';

export const migrations = [...viewTicketMigrations, ...rewardMigrations];

const maxBody = 4096;
const refusals = {
  unknown: [409, 'TICKET_UNKNOWN', 'no such view ticket'],
  redeemed: [409, 'TICKET_USED', 'the view ticket was already redeemed'],
  expired: [409, 'TICKET_EXPIRED', 'the view ticket has expired'],
  player: [403, 'TICKET_PLAYER', 'the view ticket belongs to another player'],
  noPlayer: [404, 'NO_PLAYER', 'no such player'],
  limit: [429, 'RATE_LIMITED', 'too many rewards; try again later'],
};

export function loadRewardSettings(env = process.env) {
  return checkRewardSettings(loadSettings(rewardSettings, { env, file: readSettingsFile(settingsFilePath(env)) }));
}

// The user_id of a body that is exactly {"user_id": "<text>"}, or null.
function userIdFrom(body) {
  let parsed;
  try {
    parsed = JSON.parse(body);
  } catch {
    return null;
  }
  if (parsed === null || typeof parsed !== 'object' || Array.isArray(parsed)) return null;
  if (Object.keys(parsed).length !== 1 || typeof parsed.user_id !== 'string') return null;
  return parsed.user_id;
}

export async function createService(context, settings = loadRewardSettings()) {
  const { storage, clock, tokens, log } = context;
  const rewards = new Rewards({ storage, clock, settings });

  async function reward(req, res) {
    let body;
    try {
      body = await readBody(req, maxBody);
    } catch (error) {
      if (error instanceof BodyTooLarge) return sendJson(res, 413, { code: 'TOO_LARGE', message: 'body too large' });
      throw error;
    }
    const userId = userIdFrom(body);
    if (userId === null) return sendJson(res, 400, { code: 'BAD_BODY', message: 'body must be {"user_id": "<id>"}' });
    const verified = await tokens.verifier.verify(bearerToken(req), { tokenUse: 'access' });
    if (!verified.ok) return sendJson(res, 401, { code: 'UNAUTHENTICATED', message: `access token ${verified.reason}` });
    if (verified.claims.sub !== userId) return sendJson(res, 403, { code: 'WRONG_PLAYER', message: 'user_id is not the signed-in player' });
    const outcome = await rewards.credit(userId, req.headers['x-ad-view-ticket']);
    if (!outcome.ok) {
      const [status, code, message] = refusals[outcome.reason];
      log(`rewards: refused a reward for ${userId}: ${code}`);
      return sendJson(res, status, { code, message });
    }
    log(`rewards: credited ${outcome.cents / 100} to ${userId}`);
    return sendJson(res, 200, { credited: true, amount: outcome.cents / 100, balance: outcome.balanceCents / 100 });
  }

  return {
    rewards,
    async handle(req, res, url) {
      if (url.pathname !== '/reward') return false;
      if (req.method !== 'POST') {
        sendJson(res, 405, { code: 'METHOD', message: 'use POST' }, { Allow: 'POST' });
        return true;
      }
      await reward(req, res);
      return true;
    },
  };
}
