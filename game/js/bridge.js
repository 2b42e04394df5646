// Launcher bridge, loaded only in the launcher's window (the web build leaves it out): the page
// knows it runs there, and the launcher stays alive while these pings arrive.
(function () {
  window.VOQ_EXE = 1;
  function ping() {
    try { fetch('/__ping', { cache: 'no-store' }).catch(function () {}); } catch (e) { /* keep pinging */ }
  }
  setInterval(ping, 2000);
})();
