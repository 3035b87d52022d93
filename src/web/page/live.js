// The spectators' page: the day's results from the program's record, newest first, asked for
// again every few seconds. An unchanged answer costs a 304 and nothing else; the page shows what
// it has while the program cannot be reached and catches up when it comes back. Served behind a
// relay, it listens to the results feed's channel there instead and asks only when something
// changed, a second later (the relay's cache keeps an answer that long), polling again while the
// channel is down.
'use strict';

(() => {
  const POLL_MS = 3000;
  const PAGE = 50;
  const CHANGED_MS = 1000;
  // Spreads a crowd's questions after a change.
  const CHANGED_SPREAD_MS = 500;

  const TEXTS = {
    en: {
      title: 'Live results', live: 'Live', offline: 'Offline', loading: 'Loading',
      all: 'All races', search: 'Bib or name', more: 'More results',
      none: 'No results yet today. They appear here as they come in.',
      noMatch: 'No result for \u201c%s\u201d.', pass: 'Pass %s', bib: 'Bib %s',
    },
    fr: {
      title: 'R\u00e9sultats en direct', live: 'En direct', offline: 'Hors ligne',
      loading: 'Chargement', all: 'Toutes les courses', search: 'Dossard ou nom', more: 'Plus de r\u00e9sultats',
      none: 'Pas encore de r\u00e9sultat aujourd\u2019hui. Ils s\u2019affichent ici d\u00e8s leur arriv\u00e9e.',
      noMatch: 'Aucun r\u00e9sultat pour \u00ab\u00a0%s\u00a0\u00bb.', pass: 'Passage %s', bib: 'Dossard %s',
    },
  };
  const language = document.documentElement.lang === 'fr' ? 'fr' : 'en';
  const text = (key, value) => TEXTS[language][key].replace('%s', value === undefined ? '' : value);

  const $ = (id) => document.getElementById(id);
  const list = $('results');

  // What is asked and what is shown. The address keeps the choice, so a reload or a shared link
  // shows the same.
  const address = new URLSearchParams(location.search);
  const state = {
    race: address.get('race') || '',
    search: (address.get('q') || '').slice(0, 60),
    races: [],
    rows: [],
    next: null,
    tag: '',
    question: 0, // a new one with each choice of race or search
    asked: 0, // a new one with each request for the newest page
    timer: 0,
    lasting: false, // the notice stays until the next choice
    channel: false, // the relay's channel is live: no polling
    changed: 0, // the question after a change on the channel
  };
  // For whoever watches the page work (the tests).
  const report = { answers: 0, online: false, rows: 0, channel: false };
  window.brevaneLive = report;

  function element(tag, className, content) {
    const node = document.createElement(tag);
    if (className) node.className = className;
    if (content !== undefined) node.textContent = content;
    return node;
  }

  function ordinal(value, sex) {
    const n = parseInt(value, 10);
    if (!(n > 0)) return '';
    if (language === 'fr') return n === 1 ? (sex === 'F' ? '1re' : '1er') : n + 'e';
    const tens = n % 100;
    const suffix = tens >= 11 && tens <= 13 ? 'th' : ({ 1: 'st', 2: 'nd', 3: 'rd' })[n % 10] || 'th';
    return n + suffix;
  }

  function clock(ms) {
    return new Date(ms).toLocaleTimeString(language, { hour: '2-digit', minute: '2-digit' });
  }

  function resultItem(row, fresh) {
    const item = element('li', 'result' + (fresh ? ' fresh' : ''));
    item.dataset.id = row.id;
    item.dataset.race = row.race;
    item.dataset.number = row.number;
    const rank = row.rank.trim();
    const place = element('div', 'rank' + (rank.length > 3 ? ' small' : ''));
    place.append(element('span', '', rank || '\u2013'));
    if (rank === '1' || rank === '2' || rank === '3') place.classList.add('p' + rank);
    // Among every race, the rank says of which.
    if (!state.race && state.races.length > 1) place.append(element('small', '', row.race));
    item.append(place);

    const name = element('div', 'name');
    name.append(element('span', 'last', row.lastName), ' ' + row.firstName);
    item.append(name, element('div', 'time', row.time.trim() || '\u2013'));
    const from = [row.team.trim(), row.nation.trim()].filter(Boolean).join(' \u00b7 ');
    // Where the competitor was: the distance tells it best, the pass when there is none.
    const distance = parseFloat(row.distance);
    const where = distance > 0 ? distance.toFixed(1) + ' km' : row.pass > 1 ? text('pass', row.pass) : '';
    item.append(element('div', 'team', from), element('div', 'where', where));

    const meta = element('div', 'meta');
    const bib = element('span', 'bib', '#' + row.number);
    bib.title = text('bib', row.number);
    meta.append(bib);
    const category = row.category.trim() || row.categoryShort.trim();
    const categoryRank = ordinal(row.categoryRank, row.sex);
    if (category) meta.append(element('span', '', categoryRank ? category + ' \u00b7 ' + categoryRank : category));
    meta.append(element('time', 'clock', clock(row.first)));
    item.append(meta);
    return item;
  }

  function render(freshIds) {
    list.replaceChildren(...state.rows.map((row) => resultItem(row, freshIds.has(row.id))));
    const empty = $('empty');
    empty.hidden = state.rows.length > 0;
    empty.textContent = state.search ? text('noMatch', state.search) : text('none');
    $('more').hidden = state.next === null;
    report.rows = state.rows.length;
  }

  function renderRaces() {
    const nav = $('races');
    nav.hidden = state.races.length < 2 && !state.race;
    const choices = [['', text('all')]].concat(state.races.map((race) => [race, race]));
    nav.replaceChildren(...choices.map(([race, label]) => {
      const button = element('button', '', label);
      button.type = 'button';
      button.setAttribute('aria-pressed', String(race === state.race));
      button.addEventListener('click', () => choose(race, state.search));
      return button;
    }));
  }

  function notice(message, lasting) {
    const node = $('notice');
    node.hidden = !message;
    node.textContent = message || '';
    state.lasting = Boolean(message && lasting);
  }

  function online(yes) {
    report.online = yes;
    document.body.classList.remove('loading');
    document.body.classList.toggle('offline', !yes);
    $('state').textContent = text(yes ? 'live' : 'offline');
  }

  function query(before) {
    const parts = [];
    if (state.race) parts.push('race=' + encodeURIComponent(state.race));
    if (state.search) parts.push('q=' + encodeURIComponent(state.search));
    if (before) parts.push('before=' + before);
    parts.push('limit=' + PAGE);
    return '/live/results?' + parts.join('&');
  }

  // One row per competitor, race and pass: a result that arrives again (corrected, or sent by a
  // second session) has a new id and replaces its earlier row.
  const identity = (row) => row.race + '\u001f' + row.number + '\u001f' + row.pass;

  // Takes in the newest page: new and newly arrived results go on top. When more came in than a
  // page holds, or a new day started (ids start again), the list starts again from the newest.
  function merge(answer) {
    const known = new Map(state.rows.map((row) => [identity(row), row]));
    const newest = state.rows.length ? state.rows[0].id : 0;
    const results = answer.results;
    const gap = answer.next !== null && results.length > 0 && results[results.length - 1].id > newest;
    const newDay = results.length > 0 && results[0].id < newest;
    const fresh = new Set();
    if (!state.rows.length || gap || newDay) {
      if (state.rows.length) results.forEach((row) => fresh.add(row.id));
      state.rows = results;
      state.next = answer.next;
    } else {
      for (const row of results) {
        const before = known.get(identity(row));
        if (!before || before.last !== row.last) fresh.add(row.id);
        known.set(identity(row), row);
      }
      state.rows = Array.from(known.values()).sort((a, b) => b.id - a.id);
    }
    return fresh;
  }

  function refused(answer) {
    if (answer && answer.error === 'unknown-race') {
      state.races = answer.races || [];
      choose('', state.search);
      notice(answer.message, true);
      return;
    }
    notice(answer && answer.message ? answer.message : '');
  }

  async function ask() {
    clearTimeout(state.timer);
    const asked = ++state.asked;
    try {
      const headers = state.tag ? { 'If-None-Match': state.tag } : {};
      const response = await fetch(query(0), { cache: 'no-store', headers });
      if (asked !== state.asked) return;
      online(true);
      report.answers++;
      if (response.status !== 304) {
        const answer = await response.json().catch(() => null);
        if (asked !== state.asked) return;
        if (!response.ok || !answer || answer.error) {
          refused(answer);
        } else {
          if (!state.lasting) notice('');
          state.tag = response.headers.get('ETag') || '';
          const racesChanged = answer.races.join('\n') !== state.races.join('\n');
          state.races = answer.races;
          if (racesChanged) renderRaces();
          render(merge(answer));
        }
      }
    } catch (error) {
      if (asked !== state.asked) return;
      online(false);
    }
    if (asked === state.asked) schedule();
  }

  function schedule() {
    clearTimeout(state.timer);
    if (!state.channel && document.visibilityState !== 'hidden') state.timer = setTimeout(ask, POLL_MS);
  }

  function listen(relay) {
    const channel = new EventSource(relay + '/feed');
    const live = (yes) => {
      state.channel = yes;
      report.channel = yes;
      schedule();
    };
    // Opened again after a loss: what came meanwhile is in the record.
    channel.onopen = () => {
      live(true);
      ask();
    };
    channel.onmessage = () => {
      if (!state.changed) {
        state.changed = setTimeout(() => {
          state.changed = 0;
          ask();
        }, CHANGED_MS + Math.random() * CHANGED_SPREAD_MS);
      }
    };
    // The browser reconnects by itself, resuming after the last message it had.
    channel.onerror = () => live(false);
  }

  async function more() {
    const button = $('more');
    if (state.next === null || button.disabled) return;
    button.disabled = true;
    const question = state.question;
    try {
      const response = await fetch(query(state.next), { cache: 'no-store' });
      const answer = await response.json();
      if (question === state.question && response.ok && !answer.error) {
        const known = new Set(state.rows.map((row) => row.id));
        state.rows = state.rows.concat(answer.results.filter((row) => !known.has(row.id)));
        state.next = answer.next;
        render(new Set());
      }
    } catch (error) {
      online(false);
    }
    button.disabled = false;
  }

  // A new question: the list starts again from the newest, and the address keeps the choice.
  function choose(race, search) {
    state.question++;
    state.race = race;
    state.search = search;
    state.rows = [];
    state.next = null;
    state.tag = '';
    notice('');
    const kept = new URLSearchParams();
    if (race) kept.set('race', race);
    if (search) kept.set('q', search);
    const suffix = kept.toString();
    history.replaceState(null, '', location.pathname + (suffix ? '?' + suffix : ''));
    renderRaces();
    ask();
  }

  function start() {
    // The event's name, when the program has one, heads the page.
    const event = document.querySelector('meta[name="event"]').content;
    document.title = event ? event + ' \u2013 ' + text('title') : text('title');
    $('title').textContent = event || text('title');
    $('state').textContent = text('loading');
    $('more').textContent = text('more');
    const input = $('search');
    input.placeholder = text('search');
    input.setAttribute('aria-label', text('search'));
    input.value = state.search;

    let typing = 0;
    input.addEventListener('input', () => {
      clearTimeout(typing);
      typing = setTimeout(() => choose(state.race, input.value.trim()), 300);
    });
    $('search-form').addEventListener('submit', (event) => {
      event.preventDefault();
      clearTimeout(typing);
      input.blur();
      if (input.value.trim() !== state.search) choose(state.race, input.value.trim());
    });
    $('more').addEventListener('click', more);
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'visible') ask();
      else clearTimeout(state.timer);
    });
    renderRaces();
    ask();
    const relay = document.documentElement.dataset.relay;
    if (relay) listen(relay);
  }

  start();
})();
