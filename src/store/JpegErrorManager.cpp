/*
 * Keeps a fatal libjpeg error from exiting the process: the handler formats its text into the
 * manager's buffer, then longjmps to the caller's setjmp point.
 */
#include "JpegErrorManager.h"

namespace jpegerrormanager {

jpeg_error_mgr *installJpegErrorManager(JpegErrorManager &err)
{
    jpeg_error_mgr *pub = jpeg_std_error(&err.pub);
    err.pub.error_exit = jpegFail;
    err.message[0] = 0;
    return pub;
}

void jpegFail(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<JpegErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

} // namespace jpegerrormanager
