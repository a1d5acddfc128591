#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

// libjpeg's error handler for this program: instead of exiting, a fatal error
// writes its text into `message` and jumps back to `jump` (set with setjmp by
// the caller before any libjpeg call).
struct JpegErrorManager
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

namespace jpegerrormanager {

// Installs jpegFail as the error exit of `err` and clears its message; returns
// the jpeg_error_mgr to put into cinfo.err.
jpeg_error_mgr *installJpegErrorManager(JpegErrorManager &err);

// The error exit: formats the message, then longjmps.
[[noreturn]] void jpegFail(j_common_ptr cinfo);

} // namespace jpegerrormanager
