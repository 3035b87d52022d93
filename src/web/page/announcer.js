// The speaker's screen: the newest arrivals, who comes next and when, and a bib's every pass,
// asked for every second. Times come relative to the moment of the answer.
(() => {
  'use strict';

  const TEXTS = {
    en: {
      title: 'Announcer', live: 'Live', offline: 'No contact', arrivals: 'Just arrived', coming: 'Coming next',
      noArrivals: 'No one yet.', noComing: 'No one on the course.', bib: 'Bib', ago: '%s ago', inTime: 'in %s',
      due: 'any moment', overdue: 'overdue', noPrediction: 'no prediction yet', since: 'seen %s ago',
      overall: 'overall', sex: 'sex', category: 'cat.', toFirst: 'winner +%s', toPrevious: 'prev. +%s',
      point: 'Point', lap: 'Lap', km: 'km', time: 'Time', rank: 'Rank', finish: 'finish', notFound: 'No bib %s seen.',
    },
    fr: {
      title: 'Speaker', live: 'En direct', offline: 'Pas de contact', arrivals: 'Arrivées', coming: 'Prochains',
      noArrivals: 'Personne encore.', noComing: 'Personne en course.', bib: 'Dossard', ago: 'il y a %s',
      inTime: 'dans %s', due: 'imminent', overdue: 'en retard', noPrediction: 'pas encore d\'estimation',
      since: 'vu il y a %s', overall: 'scratch', sex: 'sexe', category: 'cat.', toFirst: '1er +%s',
      toPrevious: 'préc. +%s', point: 'Point', lap: 'Passage', km: 'km', time: 'Temps', rank: 'Clt',
      finish: 'arrivée', notFound: 'Aucun dossard %s vu.',
    },
  };
  const language = document.documentElement.lang === 'fr' ? 'fr' : 'en';
  const text = (key, value) => TEXTS[language][key].replace('%s', value === undefined ? '' : value);
  const $ = (id) => document.getElementById(id);
  const POLL_MS = 1000;
  const FRESH_MS = 20000;
  const watched = window.brevaneAnnouncer = { answers: 0, board: null };

  function span(className, content) {
    const element = document.createElement('span');
    element.className = className;
    element.textContent = content;
    return element;
  }

  function duration(ms) {
    const seconds = Math.max(0, Math.round(ms / 1000));
    if (seconds < 60) return seconds + ' s';
    const minutes = Math.floor(seconds / 60);
    if (minutes < 60) return minutes + ' min ' + String(seconds % 60).padStart(2, '0');
    return Math.floor(minutes / 60) + ' h ' + String(minutes % 60).padStart(2, '0');
  }

  function name(who) {
    const element = span('who', '');
    element.append(span('bibno', '#' + who.bib), who.lastName + ' ' + who.firstName);
    return element;
  }

  function identity(who) {
    return [who.team, who.nation, who.category, who.race].filter(Boolean).join(' · ');
  }

  function where(pass) {
    if (pass.distance) return pass.distance.toFixed(1) + ' ' + text('km');
    return text('point') + ' ' + pass.detector + ' · ' + text('lap') + ' ' + pass.pass;
  }

  function arrivalRow(who) {
    const finish = who.finish;
    const row = document.createElement('li');
    row.dataset.bib = who.bib;
    row.classList.toggle('fresh', who.agoMs < FRESH_MS);
    const ranks = [[finish.sexRank, text('sex')], [finish.categoryRank, text('category')]]
      .filter(([rank]) => rank).map(([rank, label]) => label + ' ' + rank).join(' · ');
    const gaps = [finish.toFirst && text('toFirst', finish.toFirst), finish.toPrevious && text('toPrevious', finish.toPrevious)]
      .filter(Boolean).join(' · ');
    row.append(span('rank', finish.overall || '–'), name(who), span('when', finish.time),
      span('detail', [identity(who), ranks].filter(Boolean).join(' — ')), span('side', gaps || text('ago', duration(who.agoMs))));
    return row;
  }

  function comingRow(who) {
    const row = document.createElement('li');
    row.dataset.bib = who.bib;
    row.classList.toggle('late', who.overdue);
    const when = who.overdue ? text('overdue') : who.dueInMs === null ? text('noPrediction')
      : who.dueInMs <= 0 ? text('due') : text('inTime', duration(who.dueInMs));
    row.append(span('rank', who.last.overall || '–'), name(who), span('when', when),
      span('detail', [identity(who), where(who.last) + ' ' + who.last.time].filter(Boolean).join(' — ')),
      span('side', text('since', duration(who.sinceMs))));
    return row;
  }

  function bibBox(found, bib) {
    const box = $('bib-box');
    box.replaceChildren();
    box.hidden = found === null;
    if (found === null) return;
    if (!found.length) {
      box.append(span('empty', text('notFound', bib)));
      return;
    }
    for (const who of found) {
      const title = document.createElement('h3');
      title.append(name(who));
      const table = document.createElement('table');
      const head = table.insertRow();
      for (const label of [text('point'), text('time'), text('rank'), '']) {
        const cell = document.createElement('th');
        cell.textContent = label;
        head.append(cell);
      }
      for (const pass of who.passes) {
        const row = table.insertRow();
        for (const value of [where(pass) + (pass.finish ? ' (' + text('finish') + ')' : ''), pass.time,
          pass.overall, text('ago', duration(pass.agoMs))]) {
          row.insertCell().textContent = value;
        }
      }
      box.append(title, span('detail', identity(who)), table);
    }
  }

  function show(board, bib) {
    $('arrivals').replaceChildren(...board.arrivals.map(arrivalRow));
    $('coming').replaceChildren(...board.coming.map(comingRow));
    $('no-arrivals').hidden = board.arrivals.length > 0;
    $('no-coming').hidden = board.coming.length > 0;
    bibBox(board.bib, bib);
  }

  function setContact(live) {
    document.body.classList.remove('loading');
    document.body.classList.toggle('offline', !live);
    $('state').textContent = text(live ? 'live' : 'offline');
  }

  async function poll() {
    const bib = $('bib').value.trim();
    try {
      const answer = await fetch('/announcer/board' + (/^[0-9]{1,9}$/.test(bib) ? '?bib=' + bib : ''), { cache: 'no-store' });
      const board = await answer.json();
      setContact(answer.ok);
      if (answer.ok) {
        watched.answers += 1;
        watched.board = board;
        show(board, bib);
      }
    } catch (error) {
      setContact(false);
    }
    setTimeout(poll, POLL_MS);
  }

  document.title = text('title');
  $('title').textContent = text('title');
  $('arrivals-title').textContent = text('arrivals');
  $('coming-title').textContent = text('coming');
  $('no-arrivals').textContent = text('noArrivals');
  $('no-coming').textContent = text('noComing');
  $('bib').placeholder = text('bib');
  $('bib-form').addEventListener('submit', (event) => event.preventDefault());
  poll();
})();
