// The operator's remote. The key comes in the address's fragment (never sent to any server, never
// in a Referer); every command is a POST of JSON with it, and the answer is the public screen's
// state, asked for again every second so that what other controls do shows here at once.
(() => {
  'use strict';

  const TEXTS = {
    en: {
      title: 'Remote control', live: 'Connected', offline: 'No contact', screens: 'Screen',
      hold: 'Hold this screen', visible: 'Display shown', sponsor: 'Next sponsor picture',
      clear: 'Clear results', confirmClear: 'Clear every result from the public screen?',
      message: 'Message over the screen', show: 'Show', remove: 'Remove', unit: 's',
      showing: 'Showing for %s s more: ', placeholder: 'Prize giving at 12:00',
      noKey: 'This page needs its key: open the remote\'s address shown in the program\'s "Web display..." dialog, or scan its QR code.',
      wrongKey: 'The key is not (or no longer) valid: take the address again from the "Web display..." dialog.',
      tooMany: 'Too many wrong keys from this device: wait a minute.',
      off: 'The remote control is turned off in the program.',
      noWindow: 'The program has no display window at the moment.',
      refused: 'The program could not do that.',
    },
    fr: {
      title: 'Télécommande', live: 'Connecté', offline: 'Pas de contact', screens: 'Écran',
      hold: 'Garder cet écran', visible: 'Affichage visible', sponsor: 'Image sponsor suivante',
      clear: 'Effacer les résultats', confirmClear: 'Effacer tous les résultats de l\'écran public ?',
      message: 'Message sur l\'écran', show: 'Afficher', remove: 'Retirer', unit: 's',
      showing: 'Affiché encore %s s : ', placeholder: 'Remise des prix à 12 h 00',
      noKey: 'Cette page a besoin de sa clé : ouvrez l\'adresse de la télécommande donnée dans la boîte « Affichage web... » du programme, ou scannez son code QR.',
      wrongKey: 'La clé n\'est pas (ou plus) valable : reprenez l\'adresse dans la boîte « Affichage web... ».',
      tooMany: 'Trop de clés fausses depuis cet appareil : attendez une minute.',
      off: 'La télécommande est désactivée dans le programme.',
      noWindow: 'Le programme n\'a pas de fenêtre d\'affichage en ce moment.',
      refused: 'Le programme n\'a pas pu le faire.',
    },
  };
  const language = document.documentElement.lang === 'fr' ? 'fr' : 'en';
  const text = (key, value) => TEXTS[language][key].replace('%s', value === undefined ? '' : value);
  const $ = (id) => document.getElementById(id);
  const POLL_MS = 1000;

  const key = decodeURIComponent(location.hash.slice(1));
  let shown = null;
  // For those who watch the page (its tests): answers had, and the last state.
  const watched = window.brevaneControl = { answers: 0, status: 0, state: null };

  function notice(message) {
    $('notice').textContent = message || '';
    $('notice').hidden = !message;
  }

  function setContact(live) {
    document.body.classList.remove('loading');
    document.body.classList.toggle('offline', !live);
    $('state').textContent = text(live ? 'live' : 'offline');
  }

  async function send(command) {
    let answer;
    try {
      answer = await fetch('/control/command', {
        method: 'POST', cache: 'no-store', credentials: 'omit', referrerPolicy: 'no-referrer',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify(Object.assign({ token: key }, command)),
      });
    } catch (error) {
      setContact(false);
      return;
    }
    setContact(true);
    watched.answers += 1;
    watched.status = answer.status;
    const refusals = { 403: 'wrongKey', 429: 'tooMany', 404: 'off' };
    if (refusals[answer.status]) {
      notice(text(refusals[answer.status]));
      // A moment's wait keeps the controls; a key that no longer opens the remote does not.
      if (answer.status !== 429) $('controls').hidden = true;
      return;
    }
    let state = null;
    try { state = await answer.json(); } catch (error) { /* shown as refused below */ }
    if (!state || answer.status !== 200 && answer.status !== 409) {
      notice(text('refused'));
      return;
    }
    notice(!state.window ? text('noWindow') : answer.status === 409 ? text('refused') : '');
    show(state);
  }

  function button(label, pressed, onClick) {
    const element = document.createElement('button');
    element.type = 'button';
    element.textContent = label;
    element.setAttribute('aria-pressed', pressed ? 'true' : 'false');
    element.addEventListener('click', onClick);
    return element;
  }

  function showScreens(state) {
    const signature = JSON.stringify([state.screens, state.mode]);
    if (shown && shown.signature === signature) return signature;
    const screens = $('screens');
    const races = $('races');
    screens.replaceChildren();
    races.replaceChildren();
    for (const screen of state.screens) {
      // The races' own screens come after "All races", in a row of their own.
      const row = screen.mode >= 100 ? races : screens;
      row.append(button(screen.name, screen.mode === state.mode, () => send({ command: 'show', mode: screen.mode })));
    }
    races.hidden = !races.childElementCount;
    return signature;
  }

  function show(state) {
    $('controls').hidden = false;
    const signature = showScreens(state);
    $('hold').setAttribute('aria-pressed', state.hold ? 'true' : 'false');
    $('visible').setAttribute('aria-pressed', state.visible ? 'true' : 'false');
    $('sponsor').disabled = !state.sponsorTurns;
    $('message-now').hidden = !state.message;
    $('message-now').textContent = state.message ? text('showing', state.messageSeconds) + state.message : '';
    for (const id of ['hold', 'visible', 'sponsor', 'clear']) $(id).disabled = $(id).disabled || !state.window;
    shown = Object.assign({}, state, { signature });
    watched.state = state;
  }

  function start() {
    document.title = text('title');
    $('title').textContent = text('title');
    $('screens-title').textContent = text('screens');
    $('hold').textContent = text('hold');
    $('visible').textContent = text('visible');
    $('sponsor').textContent = text('sponsor');
    $('clear').textContent = text('clear');
    $('message-title').textContent = text('message');
    $('message-show').textContent = text('show');
    $('message-remove').textContent = text('remove');
    $('seconds-unit').textContent = text('unit');
    $('message').placeholder = text('placeholder');
    if (!key) {
      document.body.classList.remove('loading');
      notice(text('noKey'));
      return;
    }
    $('picture').src = '/';
    $('hold').addEventListener('click', () => send({ command: 'hold', on: !(shown && shown.hold) }));
    $('visible').addEventListener('click', () => send({ command: 'display', on: !(shown && shown.visible) }));
    $('sponsor').addEventListener('click', () => send({ command: 'sponsor' }));
    $('clear').addEventListener('click', () => {
      if (window.confirm(text('confirmClear'))) send({ command: 'clear' });
    });
    $('message-form').addEventListener('submit', (event) => {
      event.preventDefault();
      const message = $('message').value.trim();
      const seconds = Math.min(3600, Math.max(1, parseInt($('seconds').value, 10) || 30));
      if (message) send({ command: 'message', text: message, seconds });
    });
    $('message-remove').addEventListener('click', () => send({ command: 'message', text: '' }));
    const poll = async () => {
      await send({ command: 'state' });
      setTimeout(poll, POLL_MS);
    };
    poll();
    window.addEventListener('hashchange', () => location.reload());
  }

  start();
})();
