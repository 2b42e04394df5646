// What differs between Windows and Linux; one implementation per platform folder.
#pragma once

#include <string>

#include "voq.hpp"

namespace voq {

void platformInit();
void messageBox(const std::string& title, const std::string& text);
void launchWindow(const std::string& address);
std::string openURL(const std::string& address);  // error text, empty when started
[[noreturn]] void endProcess();                    // exit status 0, whatever else runs
void prepareListener(tcp::acceptor& acceptor, boost::system::error_code& ec);
void keepFromChildren(tcp::socket::native_handle_type handle);

}  // namespace voq
