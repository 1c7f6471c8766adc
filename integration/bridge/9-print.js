// window.print asks the shell to print the page, since the web view alone shows no print
// dialog. A plain assignment: the page may still replace it.
{
  window.print = function () {
    return window["@VORNAKE_BRIDGE_OBJECT@"].invoke("plugin:webview|print");
  };
}
