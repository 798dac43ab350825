#!/usr/bin/python3
"""How the page's timer keeps its pace while the page is hidden: the built page in
headless Chromium with the browser's usual throttling of background pages (none of the
test's switches that turn it off), a game started and left running at level 1 (550 ms),
then another tab brought to the front for SECONDS, and the times of the page's drawings
of the falling figure (one a tick) recorded by a hook on the canvas.

    hidden_page.py SITE_DIR [SECONDS]

Prints the median and the 95th percentile of the tick period, visible and hidden."""

import os
import statistics
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'web'))
import page_driver as pd  # noqa: E402
from selenium import webdriver  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402

# Each drawing of the glass by the module, with whether the page was hidden then.
HOOK = """
window.drawn = [];
const put = CanvasRenderingContext2D.prototype.putImageData;
CanvasRenderingContext2D.prototype.putImageData = function (...args) {
  drawn.push([performance.now(), document.hidden]);
  return put.apply(this, args);
};
"""


def periods(drawn, hidden):
    times = [t for t, h in drawn if h == hidden]
    gaps = sorted(b - a for a, b in zip(times, times[1:]))
    if not gaps:
        return 'no ticks'
    return (f'{len(gaps)} periods, median {statistics.median(gaps):.0f} ms, '
            f'95th percentile {gaps[int(0.95 * (len(gaps) - 1))]:.0f} ms')


def main():
    site = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 60
    options = webdriver.ChromeOptions()
    options.binary_location = pd.find_executable('chromium', 'chromium-browser')
    for argument in ('--headless=new', '--no-sandbox', '--disable-gpu', '--window-size=900,600',
                     '--no-first-run', '--disable-extensions', '--disable-component-update'):
        options.add_argument(argument)
    with pd.served(site) as url:
        driver = webdriver.Chrome(service=Service(pd.find_executable('chromedriver')), options=options)
        try:
            driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': HOOK})
            driver.get(url)
            pd.wait_for('the page', lambda: driver.find_element(By.ID, 'falquin').get_attribute('data-scale'))
            time.sleep(0.5)
            driver.find_element(By.ID, 'SpeedButton5').click()
            time.sleep(5)
            game = driver.current_window_handle
            driver.switch_to.new_window('tab')
            time.sleep(seconds)
            driver.switch_to.window(game)
            driver.execute_cdp_cmd('Page.bringToFront', {})
            drawn = driver.execute_script('return drawn')
        finally:
            driver.quit()
    print(f'visible: {periods(drawn, False)}')
    print(f'hidden for {seconds:.0f} s: {periods(drawn, True)}')


if __name__ == '__main__':
    main()
