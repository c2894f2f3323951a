#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Two headless browsers follow the leader's song view through the band view.

Usage: band_browser.py LEADER [SHOTS_DIR]. LEADER is the band_leader program; with SHOTS_DIR the
phone page is also photographed there (360x740 and 768x1024, light and dark). Exits 77 (skipped)
when chromium, its driver or selenium is missing.
"""
import os
import shutil
import subprocess
import sys

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    print("selenium is not installed")
    sys.exit(77)

CHROMIUM = shutil.which("chromium")
DRIVER = shutil.which("chromedriver")
if not CHROMIUM or not DRIVER:
    print("chromium or chromedriver is not installed")
    sys.exit(77)

WAIT = 30  # the most any awaited change may take, never a pause


class Leader:
    def __init__(self, program):
        self.process = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True)
        self.address = self.process.stdout.readline().strip()
        if not self.address.startswith("http://"):
            raise RuntimeError("the leader did not start: " + self.address)

    def do(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline().strip()
        if answer != "ok":
            raise RuntimeError(command + ": " + answer)

    def close(self):
        try:
            self.do("quit")
        except (RuntimeError, BrokenPipeError):
            pass
        self.process.wait(WAIT)


def browser(width, height):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                "--window-size=%d,%d" % (width, height)):
        options.add_argument(arg)
    driver = webdriver.Chrome(service=Service(DRIVER), options=options)
    # The page's own viewport, whatever the window's frame takes.
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": 1,
                            "mobile": width < 700})
    return driver


def state(driver):
    return driver.execute_script(
        "const b = document.body.dataset;"
        "return {song: +b.leaderSong, line: +b.leaderLine, viewed: +b.viewed,"
        " connected: b.connected === '1', peeking: b.peeking === '1', title: document.getElementById('title').textContent,"
        " key: document.getElementById('keyinfo').textContent};")


def wait_for(driver, check, what):
    WebDriverWait(driver, WAIT, poll_frequency=0.05).until(
        lambda d: check(state(d)), "waited for " + what + ", have " + str(state(driver)))


def chords_over_syllables(driver):
    """Every chord box starts where its words start and stands above them, inside the screen."""
    return driver.execute_script("""
        const width = document.documentElement.clientWidth;
        const bad = [];
        for (const pair of document.querySelectorAll('#song .p')) {
            const c = pair.querySelector('.c').getBoundingClientRect();
            const t = pair.querySelector('.t').getBoundingClientRect();
            if (!pair.querySelector('.c').textContent || !pair.querySelector('.t').textContent.trim())
                continue;
            if (Math.abs(c.left - t.left) > 0.5 || c.bottom > t.top + 0.5 || c.right > width + 0.5)
                bad.push(pair.textContent);
        }
        return bad;""")


def rows_of_first_long_line(driver):
    return driver.execute_script("""
        const line = document.querySelector('#song .line:not(.label):not(.blank)');
        const tops = new Set([...line.querySelectorAll('.w')].map(w => Math.round(w.getBoundingClientRect().top)));
        return tops.size;""")


def leader_line_at_top(driver):
    return driver.execute_script("""
        const line = document.querySelector('.line.leader');
        if (!line) return false;
        const top = line.getBoundingClientRect().top;
        const bar = document.getElementById('bar').getBoundingClientRect().bottom;
        return top >= bar - 2 && top < bar + 40;""")


def shown_chords(driver):
    return driver.execute_script(
        "return [...document.querySelectorAll('#song .c')].map(c => c.textContent).filter(t => t).slice(0, 3);")


def click(driver, element_id, times=1):
    for _ in range(times):
        driver.find_element(By.ID, element_id).click()


def main():
    leader = Leader(sys.argv[1])
    shots = sys.argv[2] if len(sys.argv) > 2 else None
    phone = tablet = None
    try:
        phone = browser(360, 740)
        tablet = browser(768, 1024)
        devices = (phone, tablet)
        for d in devices:
            d.get(leader.address)
            wait_for(d, lambda s: s["connected"], "the socket")

        leader.do("perform")
        for d in devices:
            wait_for(d, lambda s: s["title"] == "FIRST LIGHT" and s["line"] == 0, "the first song")
        leader.do("next")
        for d in devices:
            wait_for(d, lambda s: s["title"] == "SECOND WIND" and s["song"] == 1, "Next")
        leader.do("jump 3")
        for d in devices:
            wait_for(d, lambda s: s["title"] == "THIRD DAY", "the jump")
        leader.do("prev")
        for d in devices:
            wait_for(d, lambda s: s["title"] == "SECOND WIND", "the previous song")
        leader.do("pedal")
        for d in devices:
            wait_for(d, lambda s: s["line"] > 0, "the pedal's page turn")
            WebDriverWait(d, WAIT, 0.05).until(leader_line_at_top, "the leader's line at the top")
        turned = state(phone)["line"]
        leader.do("autoscroll")
        for d in devices:
            wait_for(d, lambda s: s["line"] > turned, "autoscroll")

        # A peek: the phone's reader scrolls back; the leader moves on without moving the phone.
        phone.execute_script("window.dispatchEvent(new WheelEvent('wheel', {deltaY: -300}));"
                             "window.scrollTo(0, 0);")
        wait_for(phone, lambda s: s["peeking"], "the peek")
        assert phone.find_element(By.ID, "follow").is_displayed()
        moved = state(phone)["line"]
        leader.do("pedal")
        wait_for(phone, lambda s: s["line"] > moved, "the leader's page turn")
        assert phone.execute_script("return window.scrollY;") == 0
        click(phone, "follow")
        wait_for(phone, lambda s: not s["peeking"], "following again")
        WebDriverWait(phone, WAIT, 0.05).until(leader_line_at_top, "the leader's line at the top")

        # Lyrics only, for a singer.
        click(tablet, "chords")
        assert not tablet.find_element(By.CSS_SELECTOR, "#song .c").is_displayed()
        click(tablet, "chords")

        # The phone's own capo on the first song: shapes two frets down, the tablet unchanged.
        leader.do("jump 1")
        for d in devices:
            wait_for(d, lambda s: s["title"] == "FIRST LIGHT", "the first song again")
        assert shown_chords(tablet) == ["G", "D/F#", "Em7"], shown_chords(tablet)
        click(phone, "capoUp", 2)
        wait_for(phone, lambda s: s["key"].startswith("capo 2"), "the capo")
        assert "shapes in F" in state(phone)["key"] and "sounds in G" in state(phone)["key"], state(phone)
        assert shown_chords(phone) == ["F", "C/E", "Dm7"], shown_chords(phone)
        click(phone, "shapes")
        assert shown_chords(phone) == ["G", "D/F#", "Em7"], shown_chords(phone)
        click(phone, "shapes")
        assert shown_chords(tablet) == ["G", "D/F#", "Em7"], shown_chords(tablet)
        # Kept per song: none on the next, back on the first, and after a reload.
        leader.do("next")
        wait_for(phone, lambda s: s["title"] == "SECOND WIND", "Next")
        assert not state(phone)["key"].startswith("capo"), state(phone)
        leader.do("prev")
        wait_for(phone, lambda s: s["title"] == "FIRST LIGHT" and s["key"].startswith("capo 2"),
                 "the capo back")
        phone.refresh()
        wait_for(phone, lambda s: s["connected"] and s["title"] == "FIRST LIGHT", "the reload")
        assert state(phone)["key"].startswith("capo 2"), state(phone)
        assert shown_chords(phone) == ["F", "C/E", "Dm7"], shown_chords(phone)

        # A narrow screen wraps the long line between words; chords stay over their syllables.
        phone.execute_script("window.notReloaded = true;")
        assert rows_of_first_long_line(phone) > 1
        assert chords_over_syllables(phone) == [], chords_over_syllables(phone)
        rows_upright = rows_of_first_long_line(phone)
        phone.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                              {"width": 740, "height": 360, "deviceScaleFactor": 1,
                               "mobile": True})
        WebDriverWait(phone, WAIT, 0.05).until(
            lambda d: rows_of_first_long_line(d) < rows_upright, "the turned phone's layout")
        assert chords_over_syllables(phone) == [], chords_over_syllables(phone)
        assert phone.execute_script("return window.notReloaded === true;")
        phone.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                              {"width": 360, "height": 740, "deviceScaleFactor": 1,
                               "mobile": True})

        # Cut off while the leader moves on; back, each shows where the leader is.
        leader.do("cut")
        for d in devices:
            wait_for(d, lambda s: not s["connected"], "the cut")
            assert d.find_element(By.ID, "badge").is_displayed()
        leader.do("next")
        leader.do("restore")
        for d in devices:
            wait_for(d, lambda s: s["connected"] and s["title"] == "SECOND WIND", "the catch-up")
            assert not d.find_element(By.ID, "badge").is_displayed()

        if shots:
            leader.do("jump 1")
            for d, name, size in ((phone, "360x740", (360, 740)), (tablet, "768x1024", (768, 1024))):
                d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                  {"width": size[0], "height": size[1], "deviceScaleFactor": 1,
                                   "mobile": size[0] < 700})
                d.set_window_size(size[0], size[1] + 140)
                for theme in ("light", "dark"):
                    d.execute_script(
                        "const p = JSON.parse(localStorage.getItem('melvane.band') || '{}');"
                        "p.theme = arguments[0]; localStorage.setItem('melvane.band', JSON.stringify(p));",
                        theme)
                    d.refresh()
                    wait_for(d, lambda s: s["connected"] and s["title"] == "FIRST LIGHT", "the shot")
                    d.save_screenshot(os.path.join(shots, "band-%s-%s.png" % (name, theme)))
    finally:
        for d in (phone, tablet):
            if d:
                d.quit()
        leader.close()
    print("the band followed the leader")


if __name__ == "__main__":
    main()
