// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The band view: shows the song the leader shows and follows the leader's place in it. Chords
// arrive spelled for every offset from the program; this page only picks one.
(function () {
  const STORE = 'melvane.band';
  const code = new URLSearchParams(location.search).get('code') || '';
  const $ = (id) => document.getElementById(id);

  // Per device, kept in localStorage: offsets and capos per song title, and the looks.
  function loadPrefs() {
    try {
      const p = JSON.parse(localStorage.getItem(STORE) || '{}');
      return Object.assign({ offsets: {}, capos: {}, sounding: false, chords: true, size: 22,
                             theme: 'light' }, p);
    } catch (e) {
      return { offsets: {}, capos: {}, sounding: false, chords: true, size: 22, theme: 'light' };
    }
  }
  const prefs = loadPrefs();
  function savePrefs() { localStorage.setItem(STORE, JSON.stringify(prefs)); }

  let set = [];
  let leaderSong = -1;
  let leaderLine = 0;
  let viewed = -1;
  let peeking = false;
  let socket = null;
  let backoff = 500;
  let retryTimer = null;
  let lastHeard = 0;
  let connected = false;

  const mod12 = (n) => ((n % 12) + 12) % 12;
  const flat = (note) => note.replace(/([A-G])b/g, '$1\u266D').replace(/([A-G])#/g, '$1\u266F');

  function songOf(i) { return i >= 0 && i < set.length ? set[i] : null; }
  function offsetOf(song) { return prefs.offsets[song.title] || 0; }
  function capoOf(song) { return prefs.capos[song.title] || 0; }
  // Which of the twelve spellings the device shows.
  function shownIndex(song) {
    const o = offsetOf(song);
    return prefs.sounding ? mod12(o) : mod12(o - capoOf(song));
  }
  function keyText(song, index) {
    const minor = /minor/i.test(song.key || '') ? 'm' : '';
    return flat(song.keys[index]) + minor;
  }

  function el(tag, cls, text) {
    const e = document.createElement(tag);
    if (cls) e.className = cls;
    if (text !== undefined) e.textContent = text;
    return e;
  }

  // A line of chord and words pairs: each piece of words with its chord is one box, and the
  // boxes of one word stay together, so a narrow screen wraps only between words and every
  // chord stays over its syllable.
  function renderPairs(line, song, index) {
    const div = el('div', 'line');
    let word = null;
    let chordOnly = true;
    for (const [chord, words] of line.p) {
      const pieces = words.match(/[^ ]+ *| +/g) || [''];
      pieces.forEach((piece, n) => {
        if (!word || /^ /.test(piece) || n > 0) {
          word = el('span', 'w');
          div.appendChild(word);
        }
        const pair = el('span', 'p');
        const spelled = n === 0 && chord ? (song.chords[chord] ? song.chords[chord][index] : chord) : '';
        pair.appendChild(el('span', 'c', spelled));
        pair.appendChild(el('span', 't', piece));
        if (piece.trim()) chordOnly = false;
        word.appendChild(pair);
        if (/ $/.test(piece)) word = null;
      });
    }
    if (chordOnly) div.classList.add('chordonly');
    return div;
  }

  function render() {
    const song = songOf(viewed);
    const main = $('song');
    main.textContent = '';
    if (!song) {
      $('title').textContent = connected ? 'Waiting for the leader…' : 'Connecting…';
      $('keyinfo').textContent = '';
      return;
    }
    $('title').textContent = song.title;
    const index = shownIndex(song);
    song.lines.forEach((line, n) => {
      let div;
      if (line.k === 'label') div = el('div', 'line label', line.t);
      else if (line.k === 'blank') div = el('div', 'line blank');
      else div = renderPairs(line, song, index);
      div.id = 'l' + n;
      main.appendChild(div);
    });
    showKey(song);
    renderSet();
    markLeader();
  }

  function showKey(song) {
    const o = mod12(offsetOf(song));
    const capo = capoOf(song);
    let text = 'Key ' + keyText(song, o);
    if (offsetOf(song)) text += ' (' + (offsetOf(song) > 0 ? '+' : '') + offsetOf(song) + ')';
    if (capo) {
      text = 'capo ' + capo + ' \u00B7 shapes in ' + keyText(song, mod12(o - capo)) +
             ' \u00B7 sounds in ' + keyText(song, o);
    }
    $('keyinfo').textContent = text;
    $('shapes').hidden = !capo;
    $('shapes').textContent = prefs.sounding ? 'Show shapes' : 'Show sounding';
  }

  function renderSet() {
    const list = $('setList');
    list.textContent = '';
    set.forEach((song, i) => {
      const li = el('li', '', song.title + (song.key ? ' (' + keyText(song, mod12(offsetOf(song))) + ')' : ''));
      if (i === leaderSong) li.classList.add('current');
      if (i === viewed) li.classList.add('viewed');
      li.addEventListener('click', () => { view(i); });
      list.appendChild(li);
    });
    const next = songOf(viewed + 1);
    $('next').textContent = next ? 'next: ' + next.title + ' (' + keyText(next, mod12(offsetOf(next))) + ')' : '';
  }

  function markLeader() {
    document.querySelectorAll('.line.leader').forEach((e) => e.classList.remove('leader'));
    document.body.dataset.leaderSong = leaderSong;
    document.body.dataset.leaderLine = leaderLine;
    document.body.dataset.viewed = viewed;
    document.body.dataset.peeking = peeking ? '1' : '0';
    $('follow').hidden = !peeking && viewed === leaderSong;
    if (viewed !== leaderSong) return;
    const line = $('l' + leaderLine);
    if (!line) return;
    line.classList.add('leader');
    if (!peeking) anchor(line);
  }

  // The leader's line at the top, under the header: places on screen differ, lines do not.
  function anchor(line) {
    document.documentElement.style.setProperty('--bar', ($('bar').offsetHeight + 4) + 'px');
    line.scrollIntoView({ block: 'start' });
  }

  function view(i) {
    if (!songOf(i)) return;
    viewed = i;
    peeking = i !== leaderSong;
    render();
    if (peeking) window.scrollTo(0, 0);
  }

  function follow() {
    peeking = false;
    if (viewed !== leaderSong) { viewed = leaderSong; render(); } else markLeader();
  }

  // Any scroll the musician makes is a peek; one tap on Follow comes back.
  function peek() {
    if (peeking || !songOf(viewed)) return;
    peeking = true;
    markLeader();
  }
  window.addEventListener('wheel', peek, { passive: true });
  window.addEventListener('touchmove', peek, { passive: true });
  window.addEventListener('keydown', (e) => {
    if (['ArrowUp', 'ArrowDown', 'PageUp', 'PageDown', 'Home', 'End', ' '].includes(e.key)) peek();
  });

  function onMessage(data) {
    let m;
    try { m = JSON.parse(data); } catch (e) { return; }
    lastHeard = Date.now();
    if (m.type === 'state') {
      set = Array.isArray(m.set) ? m.set : [];
      setLeader(m.current, m.line, true);
    } else if (m.type === 'song' || m.type === 'line') {
      setLeader(m.current, m.line, false);
    } else if (m.type === 'beat' && socket && socket.readyState === WebSocket.OPEN) {
      socket.send('{"type":"beat"}');
    }
  }

  // setChanged: the whole set came, so the page is drawn again even where the musician peeks.
  function setLeader(current, line, setChanged) {
    leaderSong = current;
    leaderLine = line || 0;
    if (peeking && songOf(viewed)) {
      if (setChanged) render(); else { renderSet(); markLeader(); }
      return;
    }
    peeking = false;
    if (setChanged || viewed !== leaderSong) { viewed = leaderSong; render(); return; }
    markLeader();
  }

  function setBadge() {
    $('badge').hidden = connected;
    document.body.dataset.connected = connected ? '1' : '0';
  }

  function connect() {
    clearTimeout(retryTimer);
    retryTimer = null;
    if (socket && (socket.readyState === WebSocket.OPEN || socket.readyState === WebSocket.CONNECTING)) return;
    const scheme = location.protocol === 'https:' ? 'wss://' : 'ws://';
    const s = new WebSocket(scheme + location.host + '/socket?code=' + encodeURIComponent(code));
    socket = s;
    s.onopen = () => {
      connected = true;
      backoff = 500;
      lastHeard = Date.now();
      setBadge();
      s.send('{"type":"hello"}');
    };
    s.onmessage = (e) => { if (s === socket) onMessage(e.data); };
    s.onclose = () => {
      if (s !== socket) return;
      socket = null;
      connected = false;
      setBadge();
      retry();
    };
    s.onerror = () => { s.close(); };
  }

  function retry() {
    if (retryTimer) return;
    retryTimer = setTimeout(connect, backoff);
    backoff = Math.min(backoff * 2, 10000);
  }

  // Back at once when the phone wakes, the tab shows or the network returns.
  function reconnectNow() {
    if (socket && socket.readyState === WebSocket.OPEN && Date.now() - lastHeard < 12000) return;
    if (socket) { const s = socket; socket = null; s.close(); connected = false; setBadge(); }
    backoff = 500;
    connect();
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible') { reconnectNow(); if (wakeWanted) keepAwake(); }
  });
  window.addEventListener('pageshow', reconnectNow);
  window.addEventListener('online', reconnectNow);
  // The server beats every five seconds: three missed, the connection is gone.
  setInterval(() => {
    if (connected && Date.now() - lastHeard > 16000) reconnectNow();
  }, 2000);

  // Keep screen on: the Wake Lock where the page is a secure context, else a silent video.
  let wakeWanted = false;
  let wakeLock = null;
  let wakeVideo = null;
  function notice(text) { $('notice').textContent = text; $('notice').hidden = !text; }
  async function keepAwake() {
    wakeWanted = true;
    $('wake').setAttribute('aria-pressed', 'true');
    if ('wakeLock' in navigator && window.isSecureContext) {
      try {
        wakeLock = await navigator.wakeLock.request('screen');
        notice('');
        wakeLock.addEventListener('release', () => {
          wakeLock = null;
          if (wakeWanted) notice('The screen may sleep again: tap "Keep screen on".');
        });
        return;
      } catch (e) { /* falls back to the video */ }
    }
    if (!wakeVideo) {
      const canvas = document.createElement('canvas');
      canvas.width = canvas.height = 2;
      const ctx = canvas.getContext('2d');
      let tick = 0;
      setInterval(() => { ctx.fillStyle = tick++ % 2 ? '#000' : '#010101'; ctx.fillRect(0, 0, 2, 2); }, 1000);
      wakeVideo = document.createElement('video');
      wakeVideo.id = 'wakeVideo';
      wakeVideo.muted = true;
      wakeVideo.loop = true;
      wakeVideo.setAttribute('playsinline', '');
      wakeVideo.srcObject = canvas.captureStream(1);
      wakeVideo.addEventListener('pause', () => {
        if (wakeWanted) notice('The screen may sleep again: tap "Keep screen on".');
      });
      document.body.appendChild(wakeVideo);
    }
    wakeVideo.play().then(() => notice('')).catch(() =>
      notice('This browser would not keep the screen on.'));
  }
  function letSleep() {
    wakeWanted = false;
    $('wake').setAttribute('aria-pressed', 'false');
    if (wakeLock) { wakeLock.release(); wakeLock = null; }
    if (wakeVideo) wakeVideo.pause();
    notice('');
  }

  function changeSong(field, by, min, max) {
    const song = songOf(viewed);
    if (!song) return;
    const now = prefs[field][song.title] || 0;
    const value = Math.max(min, Math.min(max, now + by));
    if (value) prefs[field][song.title] = value; else delete prefs[field][song.title];
    savePrefs();
    render();
  }

  function applyLooks() {
    document.body.className = prefs.theme === 'dark' ? 'dark' : 'light';
    if (!prefs.chords) document.body.classList.add('nochords');
    document.documentElement.style.setProperty('--words', prefs.size + 'px');
    $('theme').textContent = prefs.theme === 'dark' ? 'Light' : 'Dark';
    $('chords').setAttribute('aria-pressed', prefs.chords ? 'true' : 'false');
  }

  $('keyDown').onclick = () => changeSong('offsets', -1, -11, 11);
  $('keyUp').onclick = () => changeSong('offsets', 1, -11, 11);
  $('capoDown').onclick = () => changeSong('capos', -1, 0, 11);
  $('capoUp').onclick = () => changeSong('capos', 1, 0, 11);
  $('shapes').onclick = () => { prefs.sounding = !prefs.sounding; savePrefs(); render(); };
  $('chords').onclick = () => { prefs.chords = !prefs.chords; savePrefs(); applyLooks(); markLeader(); };
  $('smaller').onclick = () => { prefs.size = Math.max(12, prefs.size - 2); savePrefs(); applyLooks(); markLeader(); };
  $('larger').onclick = () => { prefs.size = Math.min(48, prefs.size + 2); savePrefs(); applyLooks(); markLeader(); };
  $('theme').onclick = () => { prefs.theme = prefs.theme === 'dark' ? 'light' : 'dark'; savePrefs(); applyLooks(); };
  $('wake').onclick = () => { if (wakeWanted) letSleep(); else keepAwake(); };
  $('setButton').onclick = () => { $('set').hidden = !$('set').hidden; };
  $('follow').onclick = follow;
  $('prev').onclick = () => view(viewed - 1);
  $('fwd').onclick = () => view(viewed + 1);
  // A turned phone lays the lines out again; the leader's line stays at the top.
  window.addEventListener('resize', () => { if (!peeking) markLeader(); });

  applyLooks();
  setBadge();
  render();
  connect();
})();
