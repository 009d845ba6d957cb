#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <regex>

#include "download/ftp/CFtpConnection.h"
#include "tests/download/DownloadDesk.h"

namespace orvanto {
namespace {

// An FTP server that follows a script. Serves the last client that was made.
struct ScriptedFtpServer {
  explicit ScriptedFtpServer(FakePlatform& clients)
      : platform(clients), server(clients.loop.NewTimer([this] { Serve(); })) {
    server->Start(std::chrono::milliseconds(10));
  }

  FakeSocketHost::Socket& Control() { return **std::next(platform.sockets.sockets.rbegin()); }
  FakeSocketHost::Socket& Data() { return *platform.sockets.sockets.back(); }

  // The steps stand between bars; a word in capitals is those that it stands for.
  void Says(const std::string& steps) {
    static const std::map<std::string, const char*> words{
        {"LOGIN", "c|220 hello|> USER anna|331 who|> PASS secret|230 in"},
        {"SUB", "> CWD sub|250 d"},
        {"TYPE", "> TYPE I|200 ok"},
        {"PASV", "> PASV|227 here (10,0,0,5,4,1)|+"},
        {"PORT", "> PORT 10,9,8,7,19,136|200 p"},
        {"FETCH", "> RETR file|150 f|D abc|.|226 g"}};
    std::istringstream rest(steps);
    for (std::string step; std::getline(rest, step, '|');) {
      words.contains(step) ? Says(words.at(step)) : script.push_back(step);
    }
  }

  // One step every ten milliseconds: "> x" waits until the client has sent x; "c" that it
  // connects; "x" closes the control connection; "+" connects, "D x" sends, "." closes, "!" breaks
  // the data connection. Any other step is a reply.
  void Serve() {
    ++ticks;
    if (each) each();
    if (script.empty() || platform.sockets.sockets.size() < 2) return;
    const std::string step = script.front();
    const bool heeds = step.starts_with("> ");
    const std::string line = step.substr(heeds ? 2 : 0) + "\r\n";
    if (heeds && Control().sent.size() < line.size()) return;
    if (step == "c" && Control().GetState() != TcpSocket::State::Connecting) return;
    script.pop_front();
    if (heeds) {
      EXPECT_EQ(Control().Sent(), line);
    } else if (step == "c") {
      Control().Connected();
    } else if (step == "x") {
      Control().PeerCloses();
    } else if (step == "+") {
      if (!Data().PeerConnects()) Data().Connected();
    } else if (step.starts_with("D ")) {
      Arrives(Data(), step.substr(2));
    } else if (step == ".") {
      Data().PeerCloses();
    } else if (step == "!") {
      Data().receiveError = 10054;
      Data().Receive();
    } else {
      for (std::size_t i = 0; i < line.size(); i += atOnce) {
        Arrives(Control(), line.substr(i, atOnce));
      }
    }
  }

  // Nothing does where nobody is connected.
  static void Arrives(FakeSocketHost::Socket& socket, const std::string& bytes) {
    if (socket.GetState() == TcpSocket::State::Connected) socket.PeerSends(bytes);
  }

  FakePlatform& platform;
  std::unique_ptr<Timer> server;
  std::deque<std::string> script;
  std::size_t atOnce = std::string::npos;  // bytes of a reply
  std::function<void()> each;              // time that the server looks
  int ticks = 0;
};

constexpr const char* kTimeOut =
    "A time-out occurred while communicating with the server.The server took too long to "
    "respond.\r\n\r\nWould you like to wait for server response?";

struct Desk : FakePlatform, ScriptedFtpServer {
  explicit Desk(const std::string& begin = "")
      : ScriptedFtpServer(static_cast<FakePlatform&>(*this)) {
    ftp = std::make_unique<CFtpConnection>(
        CFtpConnection::Services{loop, sockets, files, clock, messageBoxes});
    ftp->FtpServer = "10.1.2.3";
    ftp->UserName = "anna";
    ftp->Password = "secret";
    ftp->PassiveMode = true;
    ftp->StateChanged = [this](CFtpConnection::State state) {
      const std::string number = std::to_string(static_cast<int>(state));
      states += number;
      log += "(" + number + ")";
    };
    ftp->DownloadProgress = [this](std::uint64_t bytes) {
      log += "[" + std::to_string(bytes) + "]";
    };
    ftp->UploadProgress = ftp->DownloadProgress;
    ftp->ReplyMessage = [this](const std::string& lines) { log += lines; };
    begin.empty() ? LogIn() : Says(begin);
  }
  Desk& Says(const std::string& steps) {
    ScriptedFtpServer::Says(steps);
    return *this;
  }
  Desk& LogIn() {
    EXPECT_TRUE(Says("LOGIN").ftp->Connect());
    log.clear();
    return *this;
  }

  // What became of a method: the error's number and source, of ProcessXCommand the X.
  std::string Outcome(bool succeeded) const {
    const std::string source = ftp->GetFtpErrorSource();
    if (succeeded) return "true" + source;
    return std::to_string(ftp->FtpGetLastError()) + " " +
           std::regex_replace(source, std::regex(".*[.](Process)?(.*?)(Command)?$"), "$2");
  }
  std::string Fetch(std::uint64_t offset = 0) {
    return Outcome(ftp->DownloadFile("big", "C:\\big", offset));
  }

  std::unique_ptr<CFtpConnection> ftp;
  std::string states;
  std::string log;  // states in (), progress in [], lines
};

// Name and password, what the server says, and the outcome with the states until then.
TEST(FtpClient, LogsIn) {
  const char* const kCases[][3] = {
      {"anna x", "220-a\r\n 220 b\r\n220 c|> USER anna|331 d|> PASS x|230-e\r\n230 f", "true01234"},
      {"anna x", "120 soon|220 hello|> USER anna|230 in", "true01234"},
      {" ", "220 a|> USER anonymous|331 b|> PASS anonymous@example.com|230 c", "true01234"},
      {"anna ", "220 hello", "62 Connect0123"},
      {"anna x", "220 hello|> USER anna|332 who", "39 USER0123"},
      {"anna x", "220 hello|> USER anna|331 who|> PASS x|202 in", "0 PASS0123"},
      {"anna x\r\nNOOP", "220 hello|> USER anna|331 who", "48 PASS0123"},
      {"anna x", "x", "9 Connect012"}};
  for (const auto& [who, script, outcome] : kCases) {
    for (const std::size_t atOnce : {std::string::npos, std::size_t{1}}) {
      Desk desk(std::string("c|") + script);
      desk.atOnce = atOnce;
      const std::string words = who;
      desk.ftp->UserName = words.substr(0, words.find(' '));
      desk.ftp->Password = words.substr(words.find(' ') + 1);
      const bool done = desk.ftp->Connect();
      EXPECT_EQ(desk.Outcome(done) + desk.states, outcome) << script;
      EXPECT_EQ(desk.log.find("PASS x"), std::string::npos);
    }
  }
  Desk unknown("nobody");
  unknown.ftp->FtpServer = "nowhere";
  EXPECT_EQ(unknown.Outcome(unknown.ftp->Connect()), "15 Connect");
}

// Every method that is one command, or two, and every code.
TEST(FtpClient, ComparesTheReplyWithWhatIsExpected) {
  using F = CFtpConnection;
  const std::pair<const char*, bool (*)(F&)> kMethods[] = {
      {"> PWD|257 \"a\" is it", [](F& ftp) { return ftp.GetCurrentDirectory(); }},
      {"> CWD x y|250-a\r\n250 x", [](F& ftp) { return ftp.SetCurrentDirectory("x y"); }},
      {"> CDUP|250 x", [](F& ftp) { return ftp.SetParentAsCurrentDirectory(); }},
      {"> MKD x|257 x", [](F& ftp) { return ftp.CreateDirectory("x"); }},
      {"> RMD x|250 x", [](F& ftp) { return ftp.RemoveDirectory("x"); }},
      {"> DELE x|250 x", [](F& ftp) { return ftp.DeleteFile("x"); }},
      {"> RNFR x|350 x|> RNTO y|250 x", [](F& ftp) { return ftp.RenameFile("x", "y"); }},
      {"> QUIT|221 x", [](F& ftp) { return ftp.CloseConnection(); }}};
  const char* const kNumbers =
      "331 38 332 39 350 40 421 41 425 42 450 46 451 45 452 46 500 47 501 48 502 49 503 50 504 51 "
      "530 52 532 53 550 54 551 55 552 56 553 57 599 0 200 0 25 0 ";
  for (const auto& [script, method] : kMethods) {
    std::istringstream numbers(kNumbers);
    for (std::string code, number; numbers >> code >> number;) {
      Desk desk;
      EXPECT_EQ(desk.Says(script).Outcome(method(*desk.ftp)), "true");
      desk.LogIn().Says(script).script.back() = code;
      const std::string verb = std::string(script).substr(std::string(script).rfind('>') + 2);
      EXPECT_EQ(desk.Outcome(method(*desk.ftp)),
                number + " " + verb.substr(0, verb.find_first_of(" |")));
    }
  }
  Desk desk;
  desk.Says("> PWD|257 \"/a \"\"b\"\"\" it|> CWD c|250 x|> CDUP|250 x|> CDUP|250 x|> RNFR x|550 x");
  EXPECT_TRUE(desk.ftp->GetCurrentDirectory());
  EXPECT_TRUE(desk.ftp->SetCurrentDirectory("c") && desk.ftp->SetCurrentDirectory(""));
  EXPECT_EQ(desk.ftp->CurrentDirectory(), "/a \"b\"/c");
  EXPECT_TRUE(desk.ftp->SetParentAsCurrentDirectory() && desk.ftp->SetParentAsCurrentDirectory());
  EXPECT_EQ(desk.ftp->CurrentDirectory(), "/");
  EXPECT_EQ(desk.Outcome(desk.ftp->RenameFile("x", "y")), "54 RNFR");
  EXPECT_TRUE(desk.Says("> PWD|257 \"/b").ftp->GetCurrentDirectory());
  EXPECT_EQ(desk.ftp->CurrentDirectory(), "/b");
  EXPECT_TRUE(desk.Says("> ABOR|225 x").ftp->CancelTransfer());
  EXPECT_TRUE(desk.Says("> QUIT|221 x").ftp->CloseConnection());
  EXPECT_EQ(desk.Outcome(desk.ftp->DeleteFile("x")), "19 DELE");
}

TEST(FtpClient, MovesFilesAndTellsAllInOrder) {
  Desk desk;
  desk.files.contents["C:\\big"] = "012345";
  desk.Says("TYPE|PASV|> REST 4|350 ok|> RETR big|D abc|150 here\r\n226 done|D de|.");
  EXPECT_EQ(desk.Fetch(4), "true");
  EXPECT_EQ(desk.files.contents["C:\\big"], "0123abcde");
  EXPECT_EQ(
      desk.log,
      "TYPE I\r\n200 ok\r\nPASV\r\n227 here (10,0,0,5,4,1)\r\n(6)Connecting to: 10.0.0.5:1025\r\n"
      "REST 4\r\n350 ok\r\nRETR big\r\n150 here\r\n226 done\r\n(9)[3][5](10)");

  desk.log.clear();
  desk.ftp->PassiveMode = false;
  desk.files.contents["C:\\up"] = std::string(8192 + 1, 'u');
  desk.Says("TYPE|PORT|> STOR up|+|150 here|226 done");
  EXPECT_TRUE(desk.ftp->UploadFile("C:\\up", "up"));
  EXPECT_EQ(desk.Data().sent, desk.files.contents["C:\\up"]);
  EXPECT_EQ(desk.log,
            "TYPE I\r\n200 ok\r\n(5)PORT 10,9,8,7,19,136\r\n200 p\r\nSTOR up\r\n(6)150 here\r\n(9)"
            "[4096][8192][8193]226 done\r\n(10)");
}

// What the server says, the outcome, and what the file holds then.
TEST(FtpClient, TheFinalReplyDecides) {
  const std::string pasv = "TYPE|> PASV|";
  const std::array<std::string, 3> cases[] = {
      {"150 a|D abc|.|226 b", "true", "abc"},
      {"D abc|.|226 b", "true", "abc"},
      {"550 a", "54 RETR", "none"},
      {"150 a|D abc|.|451 b", "45 RETR", "abc"},
      {"150 a|D abc|426 b", "43 RETR", "abc"},
      {"150 a|D abc|!|226 b", "9 RETR", "abc"},
      {"150 a|D abc|!|451 b", "45 RETR", "abc"},
      {"150 a|D abcdef|426 b", "64 RETR", "abcde"},
      // Before anything moves.
      {"> TYPE I|504 a", "51 TYPE", "none"},
      {pasv + "502 b", "49 PASV", "none"},
      {pasv + "227 10,0,0,5,4,1", "63 PASV", "none"},
      {pasv + "227 (10,0,0,5,0,0)", "63 PASV", "none"},
      {pasv + "227 (10,0,0,6,4,1)", "12 MakePassiveDataConnection", "none"}};
  for (const auto& [script, outcome, held] : cases) {
    Desk desk;
    desk.sockets.unreachable[0x0A000006] = 10061;
    desk.files.diskLeft = 5;
    desk.Says((script.find("TYPE") == script.npos ? "TYPE|PASV|> RETR big|" : "") + script);
    EXPECT_EQ(desk.Fetch(), outcome) << script;
    const auto file = desk.files.contents.find("C:\\big");
    EXPECT_EQ(file == desk.files.contents.end() ? "none" : file->second, held);
    EXPECT_EQ(desk.files.open, 0);
    EXPECT_EQ(desk.Data().GetState(), TcpSocket::State::Closed);
  }
  for (const char* address : {"0,0,0,0", "100,64,0,1", "127,0,0,1", "169,254,0,1", "172,31,0,1",
                              "192,168,0,1", "8,8,8,8"}) {
    Desk desk;
    desk.ftp->CorrectsPassiveAddress = true;
    desk.Says(pasv + "227 (" + address + ",4,1)|+|> RETR big|150 a|.|226 b");
    EXPECT_EQ(desk.Fetch(), "true");
    EXPECT_EQ(desk.Data().tried.back().first, (*address == '8' ? 0x08080808U : 0x0A010203U))
        << address;
  }
  Desk desk;
  desk.ftp->PassiveMode = false;
  desk.Says("TYPE|> PORT 10,9,8,7,19,136|425 b");
  EXPECT_EQ(desk.Fetch(), "42 PORT");
  desk.Says("TYPE");
  desk.sockets.taken.insert(0);
  EXPECT_EQ(desk.Fetch(), "4 PORT");
  EXPECT_EQ(desk.Outcome(desk.ftp->UploadFile("C:\\none", "x")), "64 UploadData");
  desk.ftp->PassiveMode = true;
  desk.files.contents["C:\\up"] = std::string(9000, 'u');
  for (const auto& [reply, outcome] :
       {std::pair("226 b", "9 UploadData"), {"452 b", "46 UploadData"}}) {
    desk.Says("TYPE|PASV|> STOR up|150 a|!|" + std::string(reply)).Data().room = 5000;
    EXPECT_EQ(desk.Outcome(desk.ftp->UploadFile("C:\\up", "up")), outcome);
    desk.Data().receiveError = 0;
  }
}

TEST(FtpClient, AsksWhetherToWaitLonger) {
  Desk desk;
  desk.ftp->Timeout = 3;
  std::string asked;
  const auto box = [&](Answer answer) {
    return FakeMessageBoxes::Expected{
        kTimeOut, answer, [&] { asked += std::to_string((desk.ticks + 50) / 100) + " "; }};
  };
  // Data put it off; then the server falls silent.
  desk.messageBoxes.expected = {box(Answer::Yes), box(Answer::No)};
  desk.ticks = 0;
  desk.Says("TYPE|PASV|> RETR big|150 a");
  desk.each = [&] {
    if (desk.ticks == 200) desk.Says("D abc");
  };
  EXPECT_EQ(desk.Fetch(), "58 RETR");
  EXPECT_EQ(asked, "4 7 ");
  desk.each = nullptr;
  // What comes while the question is open answers no later command.
  const auto late = [&] { Desk::Arrives(desk.Control(), "250 late\r\n"); };
  desk.messageBoxes.expected = {{kTimeOut, Answer::No, [&] { desk.loop.Post(late); }}};
  desk.Says("> DELE x");
  EXPECT_EQ(desk.Outcome(desk.ftp->DeleteFile("x")), "58 DELE");
  EXPECT_TRUE(desk.Says("> PWD|257 a").ftp->GetCurrentDirectory());
}

// What the server answers to ABOR, and how long that takes.
TEST(FtpClient, CancelsATransfer) {
  const std::tuple<const char*, bool, int> cases[] = {
      {"426 a|226 b", true, 0}, {"226 a|225 b", true, 0}, {"426 a\r\n225 b", true, 0},
      {"226 a", true, 4},       {"502 a", false, 4},      {"", false, 4}};
  for (const auto& [answers, cancels, seconds] : cases) {
    Desk desk;
    desk.Says("TYPE|PASV|> RETR big|150 a|D abc");
    int begun = 0, ended = 0;
    desk.each = [&, answers = answers, cancels = cancels] {
      if (!desk.script.empty() || begun != 0) return;
      begun = desk.ticks;
      desk.Says(std::string("> ABOR|") + answers + "|D xyz");
      EXPECT_FALSE(desk.ftp->DeleteFile("x") || desk.ftp->CloseConnection());
      EXPECT_EQ(desk.ftp->FtpGetLastError(), 59);
      EXPECT_EQ(desk.ftp->CancelTransfer(), cancels) << answers;
      ended = desk.ticks;
    };
    // Once is enough.
    desk.ftp->ReplyMessage = [&](const std::string& line) {
      EXPECT_FALSE(line == "ABOR\r\n" && desk.ftp->CancelTransfer());
    };
    desk.script.push_back("200 spare");
    EXPECT_EQ(desk.Fetch(), "43 RETR");
    EXPECT_EQ((ended - begun) / 100, seconds);
  }
}

constexpr const char* kFtpUrl = "ftp://anna:secret@10.1.2.3:2100/sub/file";

// How ("P" passive, "C" as today), what is there, what the server says, the box, and the end.
TEST(FtpPath, GoesFromTheConnectionToTheFile) {
  const std::string connecting = "Error occured while conencting to server: \r\n10.1.2.3";
  const std::string changing = "Error occured while changing server directory to: \r\nsub";
  const std::string failed = "Server returned the following error:\r\n";
  const std::string broken = failed + "The other side has broken the connection\r\n";
  const std::string returned = failed + "550 no\r\n";
  const std::array<std::string, 5> cases[] = {
      {"P", "xyz", "LOGIN|SUB|TYPE|PASV|> REST 3|350 r|FETCH", "", "xyzabc[whole]"},
      {"", "", "LOGIN|SUB|TYPE|PORT|> RETR file|+|150 f|D abc|.|226 g", "", "abc[whole]"},
      {"PC", "xyz",
       "LOGIN|SUB|TYPE|> SIZE file|213 3|TYPE|PASV|> REST 3|350 r|> RETR file|150 f|.|226 g", "",
       "xyz[whole]"},
      {"P", "xyz", "LOGIN|SUB|TYPE|PASV|> REST 3|504 r", kNoResuming, "xyz[No Resuming Support]"},
      {"P", "", "c|421 full", connecting, "none[The file was not fetched.]"},
      {"P", "", "LOGIN|> CWD sub|550 x|SUB|TYPE|PASV|FETCH", changing, "abc[whole]"},
      {"P", "", "LOGIN|SUB|TYPE|PASV|> RETR file|550 no|TYPE|PASV|FETCH", returned, "abc[whole]"},
      {"P", "", "LOGIN|SUB|TYPE|PASV|> RETR file|150 f|x|LOGIN|SUB|TYPE|PASV|FETCH", broken,
       "abc[whole]"}};
  for (const auto& [how, before, script, box, outcome] : cases) {
    const bool whole = outcome.ends_with("[whole]");
    DownloadDesk desk;
    desk.switches.compat = how == "PC";
    ScriptedFtpServer server(desk);
    desk.settings.WriteSetting("Internet", "FTP PASV", how[0] == 'P' ? "1" : "");
    if (!before.empty()) desk.files.contents[kPath] = before;
    if (!box.empty()) desk.Expect(box, whole ? Answer::Retry : Answer::Cancel);
    server.Says(script);
    desk.below = true;
    desk.downloads.BeginDownload(kFtpUrl);
    desk.loop.Advance(2000);
    EXPECT_EQ(server.Control().GetState(), TcpSocket::State::Closed);
    desk.below = false;
    desk.loop.Advance(2000);
    EXPECT_EQ(desk.File() + desk.ends, outcome) << script;
    EXPECT_EQ(server.Control().tried.back().second, 2100);
    EXPECT_EQ(desk.Shown(), whole ? "x--x Download Completed" : "x--- Download Aborted");
    const std::string& log = desk.downloads.header.txtHeader.Text();
    EXPECT_EQ(log.ends_with("226 g\r\nFTP_TRANSFER_COMLETED\r\n"), whole) << log;
  }
}

// What is stored for it, and the seconds until a user is asked.
TEST(FtpPath, WaitsForTheServerAsLongAsIsStored) {
  for (const auto& [stored, seconds] : {std::pair("3", 3), {"0", 30}, {"many", 30}}) {
    DownloadDesk desk;
    ScriptedFtpServer server(desk);
    desk.settings.WriteSetting("Internet", "FTP Timeout", stored);
    int waited = 0;
    desk.messageBoxes.expected = {{kTimeOut, Answer::No, [&] { waited = server.ticks / 100; }}};
    desk.messageBoxes.answersAll = true;
    desk.downloads.BeginDownload(kFtpUrl);
    desk.loop.Advance(2000);
    EXPECT_EQ(waited, seconds) << stored;
  }
}

// Stop, the closing of the window and the end of the program, in every wait.
TEST(FtpPath, EndsInsideEveryWait) {
  const std::string script = "LOGIN|SUB|TYPE|> SIZE file|213 3|TYPE|PASV|FETCH";
  for (const char how : {'S', 'u', 'q'}) {
    std::size_t steps = 2;
    for (std::size_t left = 1; left < steps; ++left) {
      DownloadDesk desk;
      ScriptedFtpServer server(desk);
      desk.switches.compat = true;
      server.Says(script);
      steps = server.script.size();
      server.each = [&] {
        if (server.script.size() != left) return;
        server.script.clear();
        EXPECT_TRUE(how != 'S' || desk.window.cmdStop.Press());
        EXPECT_TRUE(how != 'u' || desk.window.Close());
        if (how == 'q') desk.loop.Quit();
      };
      desk.downloads.BeginDownload(kFtpUrl);
      desk.downloads.BeginDownload("http://host/next");
      desk.loop.Advance(2000);
      EXPECT_EQ(desk.ends.substr(0, desk.ends.find(']')),
                how == 'q' ? "[The file was not fetched." : "[Download Aborted");
      EXPECT_EQ(desk.Http().GetState(), TcpSocket::State::Connecting);
      EXPECT_EQ(server.Control().GetState(), TcpSocket::State::Closed);
    }
  }
}

TEST(FtpPath, GoesOnAfterAPauseWhenTheOldPathHasReturned) {
  DownloadDesk desk;
  desk.switches.compat = true;
  ScriptedFtpServer server(desk);
  server.Says(
      "LOGIN|SUB|TYPE|> SIZE file|213 100|TYPE|PASV|> RETR file|150 f|D abc|> ABOR|426 x|226 y|"
      "LOGIN|SUB|TYPE|> SIZE file|502 no|TYPE|PASV|> REST 3|350 r|> RETR file|150 f|D de|.|226 g");
  std::string pressAt = "> ABOR";
  server.each = [&] {
    if (server.script.empty() || server.script.front() != pressAt) return;
    // Again while the old path waits for the answer.
    pressAt = pressAt == "> ABOR" ? "226 y" : "";
    EXPECT_TRUE(desk.window.cmdPause.Press());
  };
  desk.downloads.BeginDownload(kFtpUrl);
  desk.loop.Advance(2000);
  EXPECT_EQ(desk.File() + desk.ends, "abcde[The connection ended at byte 5 of 100.]");
  EXPECT_EQ(desk.Shown(), "xx-- The connection ended at byte 5 of 100.");
  EXPECT_EQ(server.Data().tried.back().first, Ipv4{0x0A010203});
}

}  // namespace
}  // namespace orvanto
