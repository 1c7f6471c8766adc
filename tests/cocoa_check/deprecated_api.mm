// Uses a property Apple deprecated in macOS 11.0, before the bundle's minimum: the compile
// check rejects it, as a build against Apple's headers with -Werror does.
#import <WebKit/WebKit.h>

void allow_scripts(WKWebViewConfiguration* configuration) {
  configuration.preferences.javaScriptEnabled = YES;
}
