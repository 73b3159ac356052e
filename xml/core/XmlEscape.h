#pragma once
// The four escapes of written XML: & < > and the double quote as entities.
class StringBuffer;

// Appends n bytes to out with & < > " written as &amp; &lt; &gt; &quot;.
void appendEscaped(StringBuffer& out, const char* bytes, int n);
// Decodes &lt; &gt; &quot; &amp; in place over n bytes (other '&' sequences stay);
// returns the new length.
int decodeEntities(char* bytes, int n);
