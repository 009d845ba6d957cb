// Addresses of files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "download/DownloadState.h"

namespace orvanto {

// Takes the host and the file name from a URL, as far as it has them; what it has not stays.
void ParseUrl(const std::string& url, DownloadState& state);

enum class Scheme { None, Http, Ftp };
Scheme SchemeOf(const std::string& url);

struct FtpAddress {
  std::string user;  // empty, and the password, too: anonymous
  std::string password;
  std::string host;
  std::uint16_t port = 21;
  std::string directory;  // up to the last slash; empty for none
  std::string file;
};
// Of "ftp://user:password@host:port/directory/file".
FtpAddress ParseFtpUrl(const std::string& url);

// Where a page at the `base` address leads to.
std::string ResolveUrl(const std::string& base, const std::string& reference);

// Which no address may hold.
bool HasControls(std::string_view text);

// Without the name and the password in it, for logs.
std::string WithoutLogin(const std::string& url);

// A file of that name in the program's folder: characters that cannot be stored become '_'. Empty
// for a name that belongs to a device or to the program.
std::string LocalFileName(const std::string& name);

}  // namespace orvanto
