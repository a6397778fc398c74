// The ad network's state: which units it fills and how each behaves now, the fills it handed out (kept
// in memory for an hour) and their views. A completed rewarded view earns a one-time view ticket, kept
// in the shared storage for the reward verification; a view completes only once the ad's length has
// passed since it was shown, on this server's clock.
import crypto from 'node:crypto';
import { issueViewTicket } from '../common/viewTickets.js';

const formats = ['banner', 'interstitial', 'rewarded'];
const fillLifetimeMs = 3600 * 1000;
const maxFills = 10000;
// Creatives are pictures the game ships (sprite names of content/art).
const pictures = { banner: 'logo', interstitial: 'campaign_card_c3', rewarded: 'hangar_plane_2' };
const headlines = {
  banner: 'Skyward Salvage: fly again!',
  interstitial: 'Salvage more, fly further',
  rewarded: 'Watch to earn marketplace coins',
};

export class AdNetwork {
  constructor({ storage, clock, settings }) {
    this.storage = storage;
    this.clock = clock;
    this.settings = settings;
    this.modes = new Map(settings.modes);
    this.fills = new Map();
  }

  modeOf(unit) {
    return this.modes.get(unit) ?? 'fill';
  }

  setMode(unit, mode) {
    this.modes.set(unit, mode);
  }

  // { status: 'fill', fill } | { status: 'unknown' | 'format' | 'nofill' | 'error' } | { status: 'slow', fill }
  request({ unit, format, player }) {
    if (!this.settings.units.has(unit)) return { status: 'unknown' };
    if (!formats.includes(format)) return { status: 'format' };
    const mode = this.modeOf(unit);
    if (mode === 'nofill' || mode === 'error') return { status: mode };
    const fill = this.#makeFill({ unit, format, player });
    return { status: mode === 'slow' ? 'slow' : 'fill', fill };
  }

  // The view of a fill started on screen. False when the fill is unknown.
  shown(fillId) {
    const fill = this.#liveFill(fillId);
    if (!fill) return false;
    fill.shownAt ??= this.clock.now();
    return true;
  }

  // The view ran to its end: { status: 'ok', ticket? } (a ticket for rewarded fills), or
  // { status: 'unknown' | 'notShown' | 'again' } or { status: 'early', remainingMs } (the ad's length
  // has not passed yet; the view may still complete later).
  async completed(fillId) {
    const fill = this.#liveFill(fillId);
    if (!fill) return { status: 'unknown' };
    if (fill.shownAt === undefined) return { status: 'notShown' };
    if (fill.completed) return { status: 'again' };
    const remainingMs = Math.ceil(fill.shownAt + fill.seconds * 1000 - this.clock.now());
    if (remainingMs > 0) return { status: 'early', remainingMs };
    fill.completed = true;
    if (fill.format !== 'rewarded') return { status: 'ok' };
    const ticket = await issueViewTicket(this.storage, {
      playerId: fill.player,
      unit: fill.unit,
      now: this.clock.now(),
      lifetimeMs: this.settings.adViewTicketSeconds * 1000,
    });
    return { status: 'ok', ticket };
  }

  #makeFill({ unit, format, player }) {
    this.#forgetOld();
    const id = crypto.randomBytes(12).toString('hex');
    const seconds = format === 'rewarded' ? this.settings.adRewardedSeconds : this.settings.adInterstitialSeconds;
    const fill = { id, unit, format, player, seconds, madeAt: this.clock.now(), completed: false };
    this.fills.set(id, fill);
    return { id, unit, format, picture: pictures[format], headline: headlines[format], seconds };
  }

  #liveFill(fillId) {
    const fill = this.fills.get(fillId);
    if (!fill || this.clock.now() - fill.madeAt > fillLifetimeMs) return null;
    return fill;
  }

  #forgetOld() {
    const now = this.clock.now();
    for (const [id, fill] of this.fills) {
      if (this.fills.size < maxFills && now - fill.madeAt <= fillLifetimeMs) break;
      this.fills.delete(id);
    }
  }
}
