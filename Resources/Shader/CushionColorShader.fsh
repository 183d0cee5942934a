// The cushion where a building cannot be dropped: its picture tinted red, alpha kept.
#ifdef GL_ES
precision mediump float;
#endif

varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;

void main()
{
    vec4 c = v_color * texture2D(u_texture, v_texCoord);
    float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(min(1.0, 0.4 + g), g * 0.25, g * 0.25, c.a);
}
