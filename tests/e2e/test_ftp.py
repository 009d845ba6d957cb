"""The FTP server with the clients that people have, as they come, and the FTP client with servers
that people have, in a network of its own (own-network)."""
import os
import subprocess

import stock_servers
from support import HomeTest

URL = "ftp://anna:secret@127.0.0.1/"
LFTP = "lftp -u anna,secret ftp://127.0.0.1 -e "
NCFTP = "-u anna -p secret 127.0.0.1"


def typed(client, commands):
    return f"printf 'user anna secret\\nbinary\\nprompt\\n{commands}quit\\n' | {client} 127.0.0.1"


# Each lists, fetches "big" as "got" and stores "up" as "new", if it can.
USES = (
    f"curl -sS {URL}; curl -sS {URL}big -o got; curl -sST up {URL}new",
    f"curl -sSP - {URL}; curl -sSP - {URL}big -o got; curl -sSP - -T up {URL}new",
    f"wget -q --no-remove-listing {URL}; cat .listing; wget -q {URL}big -O got",
    f"wget -q --no-passive-ftp {URL}big; truncate -s 9999 big; wget -qc {URL}big; ls -l; mv big got",
    LFTP + "'ls; get big -o got; put up -o new; bye'",
    LFTP + "'set ftp:passive-mode off; ls; get big -o got; put up -o new; bye'",
    LFTP + "'mirror . tree; bye'; ls -l tree; mv tree/big got",
    typed("tnftp -n", "ls\\nget big got\\nput up new\\n"),
    typed("tnftp -nA", "ls\\nget big got\\nput up new\\n"),
    typed("inetutils-ftp -n", "ls\\nget big got\\nput up new\\n"),
    f"ncftpls -l {URL}; ncftpget {NCFTP} . /big; mv big got; ncftpput -c {NCFTP} new <up",
)
# Each deletes what begins with "a", and tries to delete a folder with all that is in it.
DELETES = (
    LFTP + "'rm -r sub; glob rm a*; bye'",
    f"printf 'open {NCFTP}\\nrm -r sub\\nrm a*\\nquit\\n' | ncftp",
    typed("inetutils-ftp -n", "cd sub\\nmdelete a*\\n"),
    typed("tnftp -n", "cd sub\\nmdelete a*\\n"),
)
# For the server as it is by default.
TOLD = "curl -sSP - --disable-eprt --ignore-content-length ftp://anna@127.0.0.1:22/"


class Ftp(HomeTest):
    def check(self, uses, deletes, ftp_port=None, **settings):
        home = self.home()
        (home / "scripts").mkdir(exist_ok=True)  # without the samples
        self.set(home, Inet_ServerOn="1", Inet_ServerPort="6000", **settings)
        process = self.start(home, ftp_port=ftp_port)
        scripts, local = home / "scripts", self.home("local")
        (scripts / "sub").mkdir()
        for file in ("big", "sub/a1"):
            (scripts / file).write_bytes(os.urandom(10 << 20))
        (local / "up").write_bytes(os.urandom(9 << 20))

        def use(client):
            return subprocess.run(["timeout", "60", "sh", "-c", client], capture_output=True,
                                  check=False, cwd=local, env={**os.environ, "HOME": local})

        for client in uses:
            with self.subTest(client):
                (scripts / "new").write_bytes(bytes(10 << 20))  # longer than what replaces it
                done = use(client)
                self.assertIn(b" 10485760 ", done.stdout, done.stderr)
                # Not assertEqual, which would print them.
                self.assertTrue((local / "got").read_bytes() == (scripts / "big").read_bytes())
                if "new" in client:
                    stored = (scripts / "new").read_bytes()
                    self.assertTrue(stored == (local / "up").read_bytes(), done.stderr)
                (local / "got").unlink()
        for client in deletes:
            with self.subTest(client):
                (scripts / "a2").write_bytes(b"")
                output = use(client)
                self.assertEqual(set(os.listdir(scripts)), {"big", "new", "sub"}, output)
                self.assertTrue((scripts / "sub/a1").exists())
        return process

    def test_stock_clients_list_fetch_store_and_delete(self):
        self.check(USES, DELETES, Inet_Compat="1", Inet_Strict="1", Inet_Passwd_Required="1",
                   Inet_Passwd="secret")

    def test_by_default_a_client_that_is_told_how(self):
        self.stop(self.check([f"{TOLD}; {TOLD}big -o got; {TOLD}new -T up -Q 'DELE new'"],
                             [f"{TOLD} -Q 'DELE a2'"], ftp_port="22"))


HUGE = 60 << 20
# Commands, and what the client says of them.
COMMANDS = (
    ("pwd", "/"), ("get:big:{local}/whole:0", ""), ("get:big:{local}/part:1000003", ""),
    ("put:{local}/up:up", ""), ("rename:up:up2", ""), ("mkdir:sub", ""), ("cd:sub", ""),
    ("list", ""), ("pwd", "/sub"), ("put:{local}/up:/sub/x", ""), ("cd:..", ""),
    ("delete:/sub/x", ""), ("rmdir:sub", ""),
    ("begin:big:{local}/begun:1000000", "Connection closed; transfer aborted."),
    ("get:up2:{local}/again:0", ""), ("delete:up2", ""), ("delete:big", ""),
    ("list", "/file with -> blanks,0,2010;"))


class FtpClient(HomeTest):
    def test_stock_servers(self):
        local, folder, big = self.home("local"), self.home("served"), os.urandom(HUGE)
        for name, mode in ((name, mode) for name in ("vsftpd", "pure-ftpd")
                           for mode in ("passive", "active")):
            with self.subTest(name, mode=mode), stock_servers.serve(name, folder) as server:
                (folder / "big").write_bytes(big)
                (folder / "file  with -> blanks").touch()
                os.utime(folder / "file  with -> blanks", (1262606400, 1262606400))
                (local / "part").write_bytes(big[:1_000_003])
                (local / "up").write_bytes(big[:5_000_003])
                done = subprocess.run(
                    [os.environ["FTP_CLIENT"], str(server.port), "anna", "secret", mode,
                     *(command.format(local=local) for command, _ in COMMANDS)],
                    capture_output=True, timeout=60, check=False, text=True).stdout
                self.assertEqual([line.rstrip() for line in done.splitlines()],
                                 ["true", *(f"true {said}".rstrip() for _, said in COMMANDS), "true"])
                for got, size in (("whole", HUGE), ("part", HUGE), ("again", 5_000_003)):
                    self.assertTrue((local / got).read_bytes() == big[:size], got)
                begun = (local / "begun").read_bytes()
                self.assertTrue(0 < len(begun) < HUGE and big.startswith(begun))
