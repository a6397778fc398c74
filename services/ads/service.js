// The ad-network stand-in (see common/ServiceHost.js), on its own port:
//   GET  /health
//   GET  /v1/fill?unit=<unit or placement>&format=banner|interstitial|rewarded&player=<id>
//        200 {"fill": {id, unit, format, picture, headline, seconds}}, 204 no fill, 404 unknown unit,
//        400 bad format, 503 injected error; a slow unit answers its fill after adSlowFillMs.
//        A rewarded fill needs the player's access token in the Authorization header (401 without a
//        valid one, 403 when `player` names someone else): its ticket goes to the token's subject.
//   POST /v1/fills/<id>/shown       the view started
//   POST /v1/fills/<id>/completed   the view ran to its end; a rewarded fill answers {"ticket": ...},
//                                   a one-time view ticket for the reward verification; 409 TOO_EARLY
//                                   with retryAfterMs before the ad's length has passed since it was
//                                   shown (server clock)
//   GET  /admin/units, POST /admin/units/<unit> {"mode": "fill"|"nofill"|"error"|"slow"}: loopback only.
import { bearerToken, BodyTooLarge, isLoopbackPeer, readBody, sendJson } from '../common/http.js';
import { loadSettings, readSettingsFile } from '../common/settings.js';
import { settingsFilePath } from '../common/config.js';
import { viewTicketMigrations } from '../common/viewTickets.js';
import { AdNetwork } from './AdNetwork.js';
import { adNetworkSettings, checkAdNetworkSettings, unitModes } from './settings.js';

export const migrations = viewTicketMigrations;

const maxAdminBody = 1024;
const fillPath = /^\/v1\/fills\/([0-9a-f]{24})\/(shown|completed)$/;

export function loadAdNetworkSettings(env = process.env) {
  return checkAdNetworkSettings(loadSettings(adNetworkSettings, { env, file: readSettingsFile(settingsFilePath(env)) }));
}

export async function createService(context, settings = loadAdNetworkSettings()) {
  const { storage, clock, tokens, log } = context;
  const network = new AdNetwork({ storage, clock, settings });
  const timers = new Set();

  const later = (ms, action) =>
    new Promise((resolve) => {
      const timer = setTimeout(() => {
        timers.delete(timer);
        action();
        resolve();
      }, ms);
      timers.add(timer);
    });

  // The player a fill is for: for a rewarded fill the subject of a valid access token (an answer to
  // send instead when there is none), else whoever `player` names.
  async function playerOf(req, query, named) {
    if (query.format !== 'rewarded' || !settings.units.has(query.unit)) return { player: named };
    const verified = await tokens.verifier.verify(bearerToken(req), { tokenUse: 'access' });
    if (!verified.ok) return { refusal: [401, 'UNAUTHENTICATED', `a rewarded fill needs the player's access token (${verified.reason})`] };
    if (named && named !== verified.claims.sub) return { refusal: [403, 'WRONG_PLAYER', 'player is not the signed-in player'] };
    return { player: verified.claims.sub };
  }

  async function fill(req, res, url) {
    const query = { unit: url.searchParams.get('unit') ?? '', format: url.searchParams.get('format') ?? '' };
    const { player, refusal } = await playerOf(req, query, url.searchParams.get('player') ?? '');
    if (refusal) return sendJson(res, refusal[0], { code: refusal[1], message: refusal[2] });
    const answer = network.request({ ...query, player });
    switch (answer.status) {
      case 'unknown':
        return sendJson(res, 404, { code: 'UNKNOWN_UNIT', message: 'no such ad unit' });
      case 'format':
        return sendJson(res, 400, { code: 'BAD_FORMAT', message: 'format must be banner, interstitial or rewarded' });
      case 'nofill':
        res.writeHead(204, { 'Cache-Control': 'no-store' });
        return res.end();
      case 'error':
        return sendJson(res, 503, { code: 'INTERNAL', message: 'ad server error' });
      case 'slow':
        return later(settings.adSlowFillMs, () => sendJson(res, 200, { fill: answer.fill }));
      default:
        return sendJson(res, 200, { fill: answer.fill });
    }
  }

  async function view(res, fillId, event) {
    if (event === 'shown') {
      if (!network.shown(fillId)) return sendJson(res, 404, { code: 'UNKNOWN_FILL', message: 'no such fill' });
      return sendJson(res, 200, {});
    }
    const result = await network.completed(fillId);
    if (result.status === 'unknown') return sendJson(res, 404, { code: 'UNKNOWN_FILL', message: 'no such fill' });
    if (result.status === 'notShown') return sendJson(res, 409, { code: 'NOT_SHOWN', message: 'the fill was not shown' });
    if (result.status === 'again') return sendJson(res, 409, { code: 'COMPLETED', message: 'the view already completed' });
    if (result.status === 'early') {
      return sendJson(res, 409, { code: 'TOO_EARLY', message: 'the ad has not run its length yet', retryAfterMs: result.remainingMs });
    }
    return sendJson(res, 200, result.ticket ? { ticket: result.ticket } : {});
  }

  async function admin(req, res, url) {
    if (!isLoopbackPeer(req)) return sendJson(res, 403, { message: 'admin calls only from this machine' });
    if (url.pathname === '/admin/units' && req.method === 'GET') {
      return sendJson(res, 200, { units: Object.fromEntries([...settings.units].map((unit) => [unit, network.modeOf(unit)])) });
    }
    const unit = decodeURIComponent(url.pathname.slice('/admin/units/'.length));
    if (req.method !== 'POST' || !settings.units.has(unit)) return sendJson(res, 404, { message: 'no such ad unit' });
    let mode;
    try {
      mode = JSON.parse(await readBody(req, maxAdminBody))?.mode;
    } catch (error) {
      if (error instanceof BodyTooLarge) return sendJson(res, 413, { message: 'body too large' });
      return sendJson(res, 400, { message: 'body must be JSON' });
    }
    if (!unitModes.includes(mode)) return sendJson(res, 400, { message: `mode must be one of ${unitModes.join(', ')}` });
    network.setMode(unit, mode);
    log(`ads: unit ${unit} now answers ${mode}`);
    return sendJson(res, 200, { unit, mode });
  }

  return {
    network,
    async handle(req, res, url) {
      if (url.pathname === '/health' && req.method === 'GET') {
        sendJson(res, 200, { status: 'ok' });
        return true;
      }
      if (url.pathname === '/v1/fill' && req.method === 'GET') {
        await fill(req, res, url);
        return true;
      }
      const viewMatch = fillPath.exec(url.pathname);
      if (viewMatch && req.method === 'POST') {
        req.resume();
        await view(res, viewMatch[1], viewMatch[2]);
        return true;
      }
      if (url.pathname === '/admin/units' || url.pathname.startsWith('/admin/units/')) {
        await admin(req, res, url);
        return true;
      }
      return false;
    },
    async close() {
      for (const timer of timers) clearTimeout(timer);
      timers.clear();
    },
  };
}
