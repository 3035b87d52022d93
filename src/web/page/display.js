// Replays the program's drawings of the display on the canvas: every operation is placed and
// measured by the program, so the page only paints. Stays on the last screen without contact and
// reconnects by itself.
'use strict';

(function () {
  const OP_FILL = 1, OP_ROWS = 2, OP_FONT = 3, OP_COLOUR = 4, OP_TEXT = 5, OP_IMAGE = 6;
  const NO_FONT_FILE = 0xFFFF;
  // A page that hears nothing for this long (the program greets every 15 s) has lost its contact.
  const SILENCE_MS = 40000;

  // The page names the live drawings it shows: the display's, or the overlay's. Served behind a
  // relay, it subscribes there (the same path under the relay's); a relay that cannot be reached
  // three times in a row leaves the next connection to the program itself.
  const live = document.currentScript.dataset.live;
  const relay = document.currentScript.dataset.relay;
  const RELAY_TRIES = 3;
  let relayFailures = 0;
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const utf8 = new TextDecoder('utf-8');

  let run = null;
  let fonts = new Map();
  let pictures = new Map();
  let latest = null;
  let shown = null;
  let retryMs = 500;
  let silence = null;

  // For tests and the curious: how many drawings were painted, their texts and pictures, whether
  // the page has contact and whether through the relay.
  window.brevane = { frames: 0, online: false, texts: [], pictures: 0, relay: false };

  function rgb(view, at) {
    return 'rgb(' + view.getUint8(at) + ',' + view.getUint8(at + 1) + ',' + view.getUint8(at + 2) + ')';
  }

  function rect(view, at) {
    return [view.getInt16(at, true), view.getInt16(at + 2, true), view.getInt16(at + 4, true),
            view.getInt16(at + 6, true)];
  }

  // The drawing as a list of operations, or null when it is not one.
  function read(buffer) {
    const view = new DataView(buffer);
    if (buffer.byteLength < 8 || view.getUint8(0) !== 0x42 || view.getUint8(1) !== 0x56 ||
        view.getUint8(2) !== 0x44 || view.getUint8(3) !== 1) {
      return null;
    }
    const drawing = { width: view.getUint16(4, true), height: view.getUint16(6, true), ops: [],
                      fonts: new Set(), pictures: new Set() };
    let font = { file: NO_FONT_FILE, pixels: 10, embolden: false };
    let colour = 'rgb(0,0,0)';
    let at = 8;
    while (at < buffer.byteLength) {
      const op = view.getUint8(at++);
      if (op === OP_FILL) {
        drawing.ops.push({ op, rect: rect(view, at), colour: rgb(view, at + 8) });
        at += 11;
      } else if (op === OP_ROWS) {
        const r = rect(view, at);
        const colours = [];
        at += 8;
        for (let row = r[1]; row < r[3]; ++row, at += 3) {
          colours.push(rgb(view, at));
        }
        drawing.ops.push({ op, rect: r, colours });
      } else if (op === OP_FONT) {
        font = { file: view.getUint16(at, true), pixels: view.getUint16(at + 2, true),
                 embolden: view.getUint8(at + 4) !== 0 };
        at += 5;
        if (font.file !== NO_FONT_FILE) {
          drawing.fonts.add(font.file);
        }
      } else if (op === OP_COLOUR) {
        colour = rgb(view, at);
        at += 3;
      } else if (op === OP_TEXT) {
        const clip = rect(view, at);
        const x = view.getInt16(at + 8, true);
        const baseline = view.getInt16(at + 10, true);
        const length = view.getUint16(at + 12, true);
        const text = utf8.decode(new Uint8Array(buffer, at + 14, length));
        at += 14 + length;
        drawing.ops.push({ op, clip, x, baseline, text, font, colour });
      } else if (op === OP_IMAGE) {
        const picture = view.getUint32(at, true);
        drawing.ops.push({ op, picture, destination: rect(view, at + 4), source: rect(view, at + 12) });
        drawing.pictures.add(picture);
        at += 20;
      } else {
        return null;
      }
    }
    return at === buffer.byteLength ? drawing : null;
  }

  function family(file) {
    return 'brevane-' + run + '-' + file;
  }

  // Font files and pictures are fetched once per run of the program, which their addresses name
  // so that a cache keeps them apart; a drawing waits for those it needs, so it never shows in a
  // stand-in font.
  function loadFont(file) {
    if (!fonts.has(file)) {
      const face = new FontFace(family(file), 'url(/font/' + file + '?run=' + run + ')');
      fonts.set(file, face.load().then(() => document.fonts.add(face), () => null));
    }
    return fonts.get(file);
  }

  function loadPicture(id) {
    if (!pictures.has(id)) {
      const image = new Image();
      image.src = '/picture/' + id + '?run=' + run;
      pictures.set(id, image.decode().then(() => image, () => null));
    }
    return pictures.get(id);
  }

  function fit(drawing) {
    const ratio = window.devicePixelRatio || 1;
    const scale = Math.min(window.innerWidth / drawing.width, window.innerHeight / drawing.height);
    const cssWidth = Math.max(1, Math.floor(drawing.width * scale));
    const cssHeight = Math.max(1, Math.floor(drawing.height * scale));
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    canvas.width = Math.round(cssWidth * ratio);
    canvas.height = Math.round(cssHeight * ratio);
    context.setTransform(canvas.width / drawing.width, 0, 0, canvas.height / drawing.height, 0, 0);
  }

  function paint(drawing, images) {
    fit(drawing);
    context.imageSmoothingEnabled = false;
    for (const item of drawing.ops) {
      if (item.op === OP_FILL) {
        const r = item.rect;
        context.fillStyle = item.colour;
        context.fillRect(r[0], r[1], r[2] - r[0], r[3] - r[1]);
      } else if (item.op === OP_ROWS) {
        const r = item.rect;
        item.colours.forEach((colour, row) => {
          context.fillStyle = colour;
          context.fillRect(r[0], r[1] + row, r[2] - r[0], 1);
        });
      } else if (item.op === OP_TEXT) {
        const c = item.clip;
        const face = item.font.file === NO_FONT_FILE ? 'sans-serif' : '"' + family(item.font.file) + '"';
        context.save();
        context.beginPath();
        context.rect(c[0], c[1], c[2] - c[0], c[3] - c[1]);
        context.clip();
        context.font = (item.font.embolden ? 'bold ' : '') + item.font.pixels + 'px ' + face;
        context.fillStyle = item.colour;
        context.textBaseline = 'alphabetic';
        context.fillText(item.text, item.x, item.baseline);
        context.restore();
      } else if (item.op === OP_IMAGE) {
        const image = images.get(item.picture);
        const d = item.destination, s = item.source;
        if (image) {
          context.drawImage(image, s[0], s[1], s[2] - s[0], s[3] - s[1], d[0], d[1], d[2] - d[0], d[3] - d[1]);
        }
      }
    }
    shown = { drawing, images };
    window.brevane.frames += 1;
    window.brevane.texts = drawing.ops.filter((item) => item.op === OP_TEXT).map((item) => item.text);
    window.brevane.pictures = [...images.values()].filter((image) => image).length;
  }

  function receive(buffer) {
    const drawing = read(buffer);
    if (!drawing) {
      return;
    }
    latest = drawing;
    const ids = [...drawing.pictures];
    Promise.all([...[...drawing.fonts].map(loadFont), ...ids.map(loadPicture)]).then((loaded) => {
      // A newer drawing may have come meanwhile; only the newest is painted.
      if (latest === drawing) {
        const images = new Map(ids.map((id, i) => [id, loaded[drawing.fonts.size + i]]));
        paint(drawing, images);
      }
    });
  }

  // A greeting names the program's run: after a restart the identifiers of fonts and pictures
  // start again, so what was fetched before is forgotten.
  function greet(text) {
    let greeting = null;
    try {
      greeting = JSON.parse(text);
    } catch (error) {
      return;
    }
    if (greeting && typeof greeting.run === 'string' && greeting.run !== run) {
      run = greeting.run;
      fonts = new Map();
      pictures = new Map();
    }
  }

  // A message of the relay: its own header lines ("id: ...", "content-type: ..."), a blank line,
  // then the run the drawing names, a line feed and the drawing.
  function fromRelay(buffer) {
    const bytes = new Uint8Array(buffer);
    let at = 0;
    while (at + 1 < bytes.length && !(bytes[at] === 10 && bytes[at + 1] === 10)) {
      at += 1;
    }
    const runEnd = bytes.indexOf(10, at + 2);
    if (at + 1 >= bytes.length || runEnd < 0) {
      return;
    }
    greet(JSON.stringify({ run: utf8.decode(bytes.subarray(at + 2, runEnd)) }));
    receive(buffer.slice(runEnd + 1));
  }

  function setOnline(online) {
    window.brevane.online = online;
    document.body.classList.toggle('offline', !online);
  }

  function connect() {
    const scheme = location.protocol === 'https:' ? 'wss:' : 'ws:';
    const throughRelay = Boolean(relay) && relayFailures < RELAY_TRIES;
    const address = scheme + '//' + location.host + (throughRelay ? relay : '') + live + location.search;
    const socket = throughRelay ? new WebSocket(address, 'ws+meta.nchan') : new WebSocket(address);
    socket.binaryType = 'arraybuffer';
    let opened = false;
    window.brevane.relay = throughRelay;
    const hush = () => {
      clearTimeout(silence);
      silence = setTimeout(() => socket.close(), SILENCE_MS);
    };
    socket.onopen = () => {
      opened = true;
      retryMs = 500;
      hush();
    };
    socket.onmessage = (event) => {
      hush();
      setOnline(true);
      if (throughRelay) {
        if (typeof event.data !== 'string') {
          fromRelay(event.data);
        }
      } else if (typeof event.data === 'string') {
        greet(event.data);
      } else if (run !== null) {
        receive(event.data);
      }
    };
    socket.onclose = () => {
      relayFailures = throughRelay && !opened ? relayFailures + 1 : 0;
      clearTimeout(silence);
      setOnline(false);
      setTimeout(connect, retryMs);
      retryMs = Math.min(retryMs * 2, 5000);
    };
  }

  window.addEventListener('resize', () => {
    if (shown) {
      paint(shown.drawing, shown.images);
    }
  });

  connect();
})();
