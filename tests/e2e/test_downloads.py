"""Downloads by the console program from servers that people have, in a network of its own."""
import os
import signal
import time

import stock_servers
import support

SIZE = 60 << 20
HTTP, SLOW_HTTP = "http://127.0.0.1/", "http://127.0.0.1/slow/"
FTP, SLOW_FTP = "ftp://anna:secret@127.0.0.1/", "ftp://127.0.0.1/"
VSFTPD = "ftp://anna:secret@127.0.0.1:2121/"


class Downloads(support.HomeTest):
    def setUp(self):
        super().setUp()
        self.folder = self.home("served")
        (self.folder / "sub").mkdir()
        self.big = os.urandom(SIZE)
        (self.folder / "big").write_bytes(self.big)
        (self.folder / "sub/small").write_bytes(self.big[:1000])
        self.got = self.home() / "big"
        for name, port in (("nginx", 80), ("pure-ftpd", 21), ("vsftpd", 2121)):
            self.enterContext(stock_servers.serve(name, self.folder, port))

    def says(self, said, url, status=0):
        self.assertIn(said, self.orvanto(self.home(), "download", url, status=status)
                      + self.last_error)

    def holds(self, contents, name="big"):
        self.assertTrue((self.home() / name).read_bytes() == contents, name)
        (self.home() / name).unlink()

    def cut_short(self, url, size, signal_number):
        """Ends a download once so much is in the file, and returns what is there then."""
        process = self.begin(support.PROGRAM, "--home", self.home(), "download", url)
        while not self.got.exists() or self.got.stat().st_size < size:
            self.assertIsNone(process.poll())
            time.sleep(0.001)
        process.send_signal(signal_number)
        process.wait()
        left = self.got.read_bytes()
        self.assertTrue(len(left) < SIZE and self.big.startswith(left))
        left = b"kept" + left[4:size]  # It is not fetched again.
        self.got.write_bytes(left)
        return left

    def test_whole(self):
        for url in (HTTP, FTP, VSFTPD):
            self.says("Downloaded big\n", url + "big")
            self.holds(self.big)
        for url in ("HTTP://localhost/", SLOW_FTP):
            self.says("Downloaded small\n", url + "sub/small")
            self.holds(self.big[:1000], "small")

    def test_resumed_after_it_was_stopped_or_killed(self):
        for slow, url, end, size, status, compat in (
                (SLOW_HTTP, HTTP, signal.SIGINT, 5_000_003, 0, "0"),
                (SLOW_HTTP, HTTP, signal.SIGKILL, 5_000_003, 0, "0"),
                (SLOW_HTTP, HTTP, signal.SIGKILL, 30_000_001, 1, "0"),
                (SLOW_FTP, FTP, signal.SIGINT, 5_000_003, 0, "0"),
                (SLOW_FTP, FTP, signal.SIGKILL, 30_000_001, 0, "0"),
                (HTTP + "moved/", "http://localhost/", signal.SIGKILL, 30_000_001, 0, "1"),
                (SLOW_FTP, VSFTPD, signal.SIGKILL, 30_000_001, 0, "1")):
            with self.subTest(slow, end=end, size=size):
                self.set(self.home(), Inet_Compat=compat)
                left = self.cut_short(slow + "big", size, end)
                said = ("Downloaded big\n", "No Resuming Support")[status]
                for _ in range(2 if compat == "1" else 1):  # The second time it is whole already.
                    self.says(said, url + "big", status)
                self.holds(left if status else left + self.big[size:])

    def test_ends_where_the_server_goes(self):
        self.set(self.home(), Inet_Compat="1")
        self.says("https is not spoken", "https://127.0.0.1/big", 1)
        with stock_servers.serve("nginx", self.folder, 8080):
            process = self.begin(support.PROGRAM, "--home", self.home(), "download",
                                 "http://127.0.0.1:8080/slow/big")
            support.wait_until(self.got.exists, "nothing comes")
        self.assertIn("The connection ended at byte", process.communicate(timeout=20)[0])
        self.assertEqual(process.returncode, 1)

    def test_those_of_a_script_one_after_the_other(self):
        urls = (SLOW_HTTP + "big", HTTP + "none", FTP + "sub/small")
        (self.home() / "scripts").mkdir()
        (self.home() / "scripts/three").write_text("".join(f"download('{u}',)\n" for u in urls))
        self.orvanto(self.home(), "add", "Three", "--at", "00:00", "--day", "1", "--script", "three")
        said = self.orvanto(self.home(), "run", "1", status=1)
        self.assertRegex(said, "^Downloaded big\nFile Not Found(.*\n)*Downloaded small\n$")
        self.holds(self.big)
        self.holds(self.big[:1000], "small")
