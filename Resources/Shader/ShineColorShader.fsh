// Brightens (or darkens) the texture by u_shine, and each channel by its own offset, while
// u_shineTag is 1; otherwise draws it as is. The channel offsets stay 0 unless a caller sets them.
// Colour is scaled by alpha so transparent pixels stay transparent.
#ifdef GL_ES
precision mediump float;
#endif

varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_shine;
uniform int u_shineTag;
uniform float u_shineRed;
uniform float u_shineGreen;
uniform float u_shineBlue;

void main()
{
    vec4 c = v_color * texture2D(u_texture, v_texCoord);
    if (u_shineTag == 1) {
        c.rgb = clamp(c.rgb + (vec3(u_shine) + vec3(u_shineRed, u_shineGreen, u_shineBlue)) * c.a, 0.0, 1.0);
    }
    gl_FragColor = c;
}
